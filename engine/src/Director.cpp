/*
 * Advances the engine one fixed step at a time and decides when one scene gives way to another. A
 * tick runs actions, timers and frame services first, then applies a scene change, then draws if a
 * frame is wanted, and last drains the autorelease pool. replaceScene() merely stores the request
 * in pending_, so a scene is not torn down while its own action or timer is still on the stack.
 * Touches and the back key pass through here to their dispatchers, and are held back while a
 * transition runs.
 */
#include "kestrel/Director.h"

#include <algorithm>
#include <cmath>

#include "EngineHooks.h"
#include "kestrel/ActionManager.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/BackKeyDispatcher.h"
#include "kestrel/Canvas.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Log.h"
#include "kestrel/Scene.h"
#include "kestrel/Scheduler.h"
#include "kestrel/TextureCache.h"
#include "kestrel/TouchDispatcher.h"
#include "kestrel/TransitionScene.h"

namespace kestrel {

Director& Director::shared() {
    // Never destroyed: the scene it holds would outlive the other singletons.
    static Director* instance = new Director();
    return *instance;
}

Director::Director() = default;

void Director::setGraphicsView(GraphicsView* view) { view_ = view; }

Size Director::getWinSize() const { return GraphicsView::shared().getDesignResolutionSize(); }

Point Director::convertToGL(const Point& viewPoint) const {
    return GraphicsView::shared().viewToDesign(viewPoint);
}

Point Director::convertToUI(const Point& glPoint) const {
    return GraphicsView::shared().designToView(glPoint);
}

// The negated test also refuses NaN, which a plain seconds <= 0 would let through. A refused value
// leaves the previous interval in force.
void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        KLOG("Director: frame interval %g refused", seconds);
        return;
    }
    interval_ = seconds;
}

// The step is the configured interval, not measured time: at 1/60, sixty ticks add one second to
// time_ however long they took. inTick_ turns a nested call from a hook or service into a no-op.
void Director::tick() {
    if (!animating_ || inTick_) return;
    inTick_ = true;
    const float dt = static_cast<float>(interval_);
    ++frames_;
    time_ += interval_;
    Scheduler& scheduler = Scheduler::shared();
    scheduler.beginTick();
    ActionManager::shared().update(dt);
    scheduler.update(dt);
    runFrameServices(dt);
    // Kept for comparison alone and not dereferenced afterwards, since the scene may be gone once
    // the change has been applied.
    const Scene* before = running_.get();
    applySceneChange();
    const bool sceneChanged = running_.get() != before;
    // Drawing follows the scene change, so a new scene appears in the same tick that enters it.
    if (drawEveryFrame_ || frameRequested_) drawFrame();
    AutoreleasePool::drain();
    // The pictures of the scenes that have gone make way, beyond a budget
    // (once the pool has let go of the old scene itself).
    if (sceneChanged) TextureCache::shared().removeUnusedTextures(TextureCache::kUnusedBudget);
    inTick_ = false;
}

// Keeps services_ sorted by stage, and by registration order within a stage, by inserting before
// the first later stage. With stages 1, 1, 3 in the list, a new stage 1 service lands third, ahead
// of the 3.
int Director::addFrameService(std::function<void(float)> service, ServiceStage stage) {
    const int id = nextServiceId_++;
    auto at = std::find_if(services_.begin(), services_.end(),
                           [stage](const Service& s) { return s.stage > stage; });
    services_.insert(at, {id, stage, std::move(service)});
    return id;
}

void Director::runFrameServices(float dt) {
    // Those registered now, by id: a service may add or remove others.
    servicesDue_.clear();
    for (const Service& s : services_) servicesDue_.push_back(s.id);
    // Looking each id up again, rather than holding an iterator, survives insertions and removals
    // made by an earlier service. One removed meanwhile is skipped, and one added meanwhile waits
    // for the next tick.
    for (const int id : servicesDue_) {
        auto it = std::find_if(services_.begin(), services_.end(),
                               [id](const Service& s) { return s.id == id; });
        if (it == services_.end()) continue;
        std::function<void(float)> run = it->run;  // may remove itself
        if (run) run(dt);
    }
}

void Director::removeFrameService(int id) {
    for (auto it = services_.begin(); it != services_.end(); ++it)
        if (it->id == id) {
            services_.erase(it);
            return;
        }
}

// --- scenes ---

Scene* Director::getRunningScene() const { return running_.get(); }

bool Director::isSceneChangePending() const { return bool(pending_); }

bool Director::isInTransition() const {
    // The cast of a null pointer gives null, so this is false when no scene runs.
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

// The first scene is entered at once instead of waiting for a tick. running_ is set before the
// hooks run, so a replaceScene() from onEnter() finds a running scene and queues behind it.
void Director::runWithScene(Scene* scene) {
    if (!scene) {
        KLOG("Director: runWithScene with no scene ignored");
        return;
    }
    if (running_ || pending_) {
        KLOG("Director: runWithScene while a scene runs; treated as a scene change");
        replaceScene(scene);
        return;
    }
    running_ = scene;
    enter(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        KLOG("Director: replaceScene with no scene ignored");
        return;
    }
    if (!willTakeScene()) return;
    pending_ = scene;
}

// The earliest request wins: until it is applied, later ones are dropped, not queued. Requests
// made during a transition are dropped as well.
bool Director::willTakeScene() const {
    if (isInTransition()) {
        KLOG("Director: scene change ignored: a transition is running");
        return false;
    }
    if (pending_) {
        KLOG("Director: scene change ignored: another change is pending");
        return false;
    }
    return true;
}

void Director::enter(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// Accepts null, which lets callers pass an absent old scene. A transition is unwound by
// complete(), and the scene that returns is left in its place. A scene that is not running skips
// the exit hooks but still gets cleanup().
void Director::leave(Scene* scene) {
    if (!scene) return;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        const RefPtr<Scene> incoming = transition->complete();
        if (incoming) leave(incoming.get());
        return;
    }
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::applySceneChange() {
    // A finished transition is replaced by the scene it yields before any pending change is
    // considered, so that change starts from a settled scene.
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        if (transition->isFinishing()) {
            // Holds the transition past the assignment below, which drops the reference in
            // running_.
            RefPtr<Scene> keep(running_);
            running_ = transition->complete();
        }
    }
    if (!pending_) return;
    RefPtr<Scene> next = pending_;
    // Cleared before any hook runs, so a replaceScene() made from onExit() or onEnter() of an
    // ordinary change is stored for the next tick instead of being refused or overwritten.
    pending_ = RefPtr<Scene>();
    // Keeps the outgoing scene alive through leave(), as running_ stops holding it on the next
    // line.
    RefPtr<Scene> old = running_;
    running_ = next;
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        // The outgoing scene goes on until the transition ends.
        if (old && old.get() != transition->getOutgoingScene()) leave(old.get());
        enter(transition);
        return;
    }
    // The old scene has finished its exit hooks and cleanup before the new one sees onEnter().
    leave(old.get());
    enter(next.get());
}

// --- input ---

void Director::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    // During a transition nobody is listening: neither scene is settled. A
    // finger lifted meanwhile is forgotten, so its id is free again.
    if (isInTransition() || !running_) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            for (const TouchPoint& p : points) TouchDispatcher::shared().forgetTouch(p.id);
        return;
    }
    std::vector<Touch> touches;
    touches.reserve(points.size());
    for (const TouchPoint& p : points) {
        Touch t;
        t.id = p.id;
        t.viewLocation = p.viewLocation;
        t.location = convertToGL(p.viewLocation);
        touches.push_back(t);
    }
    TouchDispatcher::shared().dispatch(phase, touches);
}

void Director::handleBackKey() {
    if (isInTransition() || !running_) return;
    BackKeyDispatcher::shared().dispatch(running_.get());
}

// --- pictures ---

std::unique_ptr<Canvas> Director::renderFrame() const {
    const GraphicsView& view = GraphicsView::shared();
    const Size frame = view.getFrameSize();
    auto canvas = std::make_unique<Canvas>(static_cast<int>(std::lround(frame.width)),
                                           static_cast<int>(std::lround(frame.height)));
    canvas->clear(Color4(0, 0, 0, 255));
    // The root transform maps design units to frame pixels: a 768-wide design on a 1536-wide frame
    // scales x by 2. With no scene the canvas stays opaque black.
    if (running_) running_->visit(*canvas, AffineTransform::scaling(view.scaleX(), view.scaleY()));
    return canvas;
}

void Director::drawFrame() {
    // Lowered before rendering, so a request raised while the scene draws survives for the next
    // tick.
    frameRequested_ = false;
    lastFrame_ = renderFrame();
}

// --- tests ---

void EngineHooks::reset(Director& director) {
    director.pending_ = RefPtr<Scene>();
    RefPtr<Scene> old = director.running_;
    // Emptied before leave(), so exit hooks that ask for the running scene get null.
    director.running_ = RefPtr<Scene>();
    director.leave(old.get());
    // The last local reference goes and the pool is drained before the managers are reset, so that
    // destructors triggered here still meet them in their working state.
    old = RefPtr<Scene>();
    AutoreleasePool::drain();
    reset(ActionManager::shared());
    reset(Scheduler::shared());
    reset(TouchDispatcher::shared());
    reset(BackKeyDispatcher::shared());
    TextureCache::shared().removeAllTextures();
    reset(GraphicsView::shared());
    director.view_ = nullptr;
    director.displayStats_ = false;
    director.interval_ = 1.0 / 60.0;
    director.animating_ = true;
    director.frames_ = 0;
    director.time_ = 0;
    // The engine's own services stay registered.
    auto& services = director.services_;
    // HttpClient::shared() registers its Network service once per process; erasing that here would
    // leave later responses undelivered.
    services.erase(std::remove_if(services.begin(), services.end(),
                                  [](const Director::Service& s) {
                                      return s.stage == Director::ServiceStage::Other;
                                  }),
                   services.end());
    director.drawEveryFrame_ = false;
    director.frameRequested_ = false;
    director.lastFrame_.reset();
}

Scene* EngineHooks::pendingScene(const Director& director) { return director.pending_.get(); }

}  // namespace kestrel
