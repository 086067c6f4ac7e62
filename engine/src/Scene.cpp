/*
 * Builds a node the size of the window, anchored at its centre and positioned by its corner;
 * create() returns it autoreleased, or null when init() fails.
 */
#include "kestrel/Scene.h"

#include "kestrel/Director.h"

namespace kestrel {

Scene::Scene() {
    setPositionIsCorner(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::shared().getWinSize());
}

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace kestrel
