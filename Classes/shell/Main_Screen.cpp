#include "shell/Main_Screen.h"

#include "kestrel/Scene.h"

using namespace kestrel;

Scene* Main_Screen::scene() {
    Scene* scene = Scene::create();
    if (Main_Screen* layer = Main_Screen::create()) scene->addChild(layer);
    return scene;
}

Main_Screen* Main_Screen::create() { return createAutoreleased<Main_Screen>(); }

bool Main_Screen::init() { return Layer::init(); }
