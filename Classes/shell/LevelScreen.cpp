// PLACEHOLDER, to be replaced by the chooser scene.
#include "shell/LevelScreen.h"

#include "kestrel/Scene.h"

using namespace kestrel;

Scene* LevelScreen::scene() {
    Scene* scene = Scene::create();
    if (LevelScreen* layer = LevelScreen::create()) scene->addChild(layer);
    return scene;
}

LevelScreen* LevelScreen::create() {
    auto* layer = new LevelScreen();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LevelScreen::init() { return Layer::init(); }
