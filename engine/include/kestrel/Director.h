#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Ref.h"
#include "kestrel/Touch.h"

namespace kestrel {

class Canvas;
class GraphicsView;
class Scene;
struct EngineHooks;

// Runs the frames on a virtual clock. One tick, in this order: running
// actions; per-frame updates; timers in scheduling order; frame services by
// stage (the engine's own first: finished HTTP requests, then the clock of the
// sounds; then the others), each stage in registration order; a requested
// scene change; drawing when a picture is wanted; the autorelease pool is
// drained; after a scene change, the textures nothing holds any more leave
// the texture cache. Input is handed in between ticks.
class Director {
  public:
    static Director& shared();

    // --- the view ---
    // Nothing until the application attaches the shared view at launch.
    GraphicsView* getGraphicsView() const { return view_; }
    void setGraphicsView(GraphicsView* view);
    // The design size once it is set, else the frame size.
    Size getWinSize() const;
    // View pixels (origin top left) to design units (origin bottom left), and back.
    Point convertToGL(const Point& viewPoint) const;
    Point convertToUI(const Point& glPoint) const;
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // --- the clock ---
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    // One frame of the frame interval; nothing while the loop is stopped.
    void tick();
    // While stopped no tick runs; the first one after a restart is an
    // ordinary frame, not the time spent stopped.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    std::uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return time_; }
    bool isInTick() const { return inTick_; }

    // Work done once a tick on the main thread after the timers, such as what
    // arrives from outside the frame. The engine's services register
    // themselves in their own stages when they start and stay through
    // a reset of the director (kestrel::testing::reset); those of the Other
    // stage go with it. A service added during the
    // services' step runs from the next tick. Returns an id.
    enum class ServiceStage { Network, Sound, Other };
    int addFrameService(std::function<void(float dt)> service,
                        ServiceStage stage = ServiceStage::Other);
    void removeFrameService(int id);

    // --- scenes ---
    // The first scene enters the stage at once.
    void runWithScene(Scene* scene);
    // Applied at the scene-change point of the next tick (at the end of the
    // current one when called during a tick). While a transition runs or
    // another change is pending, the request is logged and ignored.
    void replaceScene(Scene* scene);
    // During a transition, the transition scene.
    Scene* getRunningScene() const;
    bool isSceneChangePending() const;
    bool isInTransition() const;
    // Whether replaceScene would take a scene now; when not, the refusal is
    // logged as replaceScene logs it. Lets a caller skip building a scene
    // that would be dropped.
    bool willTakeScene() const;

    // --- input, between ticks ---
    struct TouchPoint {
        int id;
        Point viewLocation;  // view pixels, origin top left
    };
    // Nothing is delivered while a transition runs.
    void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);
    void handleBackKey();

    // --- pictures ---
    // The running scene drawn now into a canvas of the frame size (design
    // units scaled to pixels).
    std::unique_ptr<Canvas> renderFrame() const;
    // Draw at the drawing step of every tick, or of the next one only.
    void setDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    void requestFrame() { frameRequested_ = true; }
    // The picture of the last tick that drew one; nothing before that.
    const Canvas* lastFrame() const { return lastFrame_.get(); }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    friend struct EngineHooks;
    Director();
    ~Director();
    void applySceneChange();
    void enter(Scene* scene);
    void leave(Scene* scene);
    void drawFrame();

    GraphicsView* view_ = nullptr;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool inTick_ = false;
    std::uint64_t frames_ = 0;
    double time_ = 0;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    struct Service {
        int id;
        ServiceStage stage;
        std::function<void(float)> run;
    };
    void runFrameServices(float dt);

    std::vector<Service> services_;  // by stage, then registration
    std::vector<int> servicesDue_;   // ids, for the tick under way
    int nextServiceId_ = 1;
    bool drawEveryFrame_ = false;
    bool frameRequested_ = false;
    std::shared_ptr<Canvas> lastFrame_;
};

}  // namespace kestrel
