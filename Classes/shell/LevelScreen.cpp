#include "shell/LevelScreen.h"

#include "kestrel/Scene.h"

using namespace kestrel;

// Stand-in: replaced as a whole by the chooser's own work.

Scene* LevelScreen::scene() {
    Scene* scene = Scene::create();
    if (LevelScreen* layer = LevelScreen::create()) scene->addChild(layer);
    return scene;
}

LevelScreen* LevelScreen::create() { return createAutoreleased<LevelScreen>(); }

bool LevelScreen::init() { return Layer::init(); }
