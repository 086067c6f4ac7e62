/*
 * A node that fills the design resolution, anchored at its centre; the constructor sizes it and
 * init() reads the resolution again.
 */
#include "kestrel/Scene.h"

#include "kestrel/GraphicsView.h"

namespace kestrel {

Scene::Scene() {
    setPositionIsCorner(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(GraphicsView::shared().getDesignResolutionSize());
}

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setContentSize(GraphicsView::shared().getDesignResolutionSize());
    return true;
}

}  // namespace kestrel
