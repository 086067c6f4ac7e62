/*
 * A node of the design resolution's size that hears touches and the back key only while it is
 * running. The setters store the wish and act on it at once if the layer runs; otherwise onEnter
 * does the registering. onExit removes the layer from both dispatchers but keeps the wishes, so
 * entering again restores them.
 */
#include "kestrel/Layer.h"

#include "EngineHooks.h"
#include "kestrel/BackKeyDispatcher.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Log.h"

namespace kestrel {
namespace {
// Number of coming init calls that are to fail: after failNextLayerInits(2) the next two return
// false and the third succeeds.
int& initFailures() {
    static int count = 0;
    return count;
}
}  // namespace

Layer::Layer() {
    setPositionIsCorner(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(GraphicsView::shared().getDesignResolutionSize());
}

// Leaves both dispatchers here as well, for a layer destroyed without an onExit.
Layer::~Layer() {
    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    dispatcher.forgetDelegate(this);
    BackKeyDispatcher::shared().removeDelegate(this);
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

void EngineHooks::failNextLayerInits(int count) { initFailures() = count; }

bool Layer::init() {
    if (initFailures() > 0) {
        --initFailures();
        KLOG("Layer: initialisation failed");
        return false;
    }
    setContentSize(GraphicsView::shared().getDesignResolutionSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    // touchRegistered_ keeps a layer from being registered twice, or removed when it was not
    // registered.
    if (enabled && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    } else if (!enabled && touchRegistered_) {
        unregisterWithTouchDispatcher();
        touchRegistered_ = false;
    }
}

void Layer::registerWithTouchDispatcher() { TouchDispatcher::shared().addStandardDelegate(this); }

void Layer::unregisterWithTouchDispatcher() {
    TouchDispatcher::shared().removeStandardDelegate(this);
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (enabled == backKeyEnabled_) return;
    backKeyEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        BackKeyDispatcher::shared().addDelegate(this);
    else
        BackKeyDispatcher::shared().removeDelegate(this);
}

void Layer::onEnter() {
    if (touchEnabled_ && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
    if (backKeyEnabled_) BackKeyDispatcher::shared().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Off the stage a layer hears nothing, whoever registered it.
    TouchDispatcher::shared().removeDelegate(this);
    BackKeyDispatcher::shared().removeDelegate(this);
    // Lets the next onEnter register again. The removal above does not go through
    // unregisterWithTouchDispatcher, so an override's cleanup there does not run on exit; Menu
    // does its own in onExit.
    touchRegistered_ = false;
    Node::onExit();
}

}  // namespace kestrel
