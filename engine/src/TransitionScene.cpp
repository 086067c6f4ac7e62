#include "kestrel/TransitionScene.h"

#include "kestrel/Director.h"
#include "kestrel/Log.h"

namespace kestrel {

TransitionScene::TransitionScene() = default;

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    return createAutoreleased<TransitionScene>(duration, incoming);
}

bool TransitionScene::init(float duration, Scene* incoming) {
    if (!incoming) {
        KLOG("TransitionScene: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Scene* outgoing = Director::shared().getRunningScene();
    if (outgoing == incoming) {
        KLOG("TransitionScene: the incoming scene is already running");
        return false;
    }
    duration_ = duration;
    incoming_ = incoming;
    incoming_->retain();
    outgoing_ = outgoing;
    if (outgoing_) outgoing_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (incoming_) incoming_->release();
    if (outgoing_) outgoing_->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outgoing_) outgoing_->onExitTransitionDidStart();
    // Hidden until the swap; it is on the stage from now on, so its clock runs.
    incoming_->setVisible(false);
    if (!incoming_->isRunning()) incoming_->onEnter();
}

void TransitionScene::onExit() { Scene::onExit(); }

void TransitionScene::hideOutShowIn() {
    if (outgoing_) outgoing_->setVisible(false);
    incoming_->setVisible(true);
}

void TransitionScene::finish() {
    // Completed by the director at the scene-change point, away from the
    // transition's own action callbacks.
    finishing_ = true;
}

RefPtr<Scene> TransitionScene::complete() {
    if (outgoing_) {
        if (outgoing_->isRunning()) outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_->release();
        outgoing_ = nullptr;
    }
    if (isRunning()) onExit();
    cleanup();
    RefPtr<Scene> incoming(incoming_);
    incoming_->release();
    incoming_ = nullptr;
    incoming->setVisible(true);
    incoming->onEnterTransitionDidFinish();
    return incoming;
}

void TransitionScene::visit(Canvas& canvas, const AffineTransform& parentToCanvas) {
    if (!isVisible()) return;
    // While it runs, the transition is what is on the screen: whatever moves
    // or scales it (a banner rescale of the running scene) takes both scenes
    // along.
    const AffineTransform toCanvas = parentToCanvas * nodeToParentTransform();
    if (outgoing_) outgoing_->visit(canvas, toCanvas);
    if (incoming_) incoming_->visit(canvas, toCanvas);
    Scene::visit(canvas, parentToCanvas);
}

}  // namespace kestrel
