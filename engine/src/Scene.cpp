#include "kestrel/Scene.h"

#include "kestrel/GraphicsView.h"

namespace kestrel {

Scene::Scene() {
    setPositionIsCorner(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(GraphicsView::shared().getDesignResolutionSize());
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
    setContentSize(GraphicsView::shared().getDesignResolutionSize());
    return true;
}

}  // namespace kestrel
