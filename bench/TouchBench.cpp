/*
 * Compares a touch sent through the director to 200 layers with handler calls made from a loop.
 * Strip serves both: it claims a touch by its x position and counts what reaches it. The touch is
 * at x 42 in both, so the strip with index 42 is the one that claims it.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/Log.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

// Claims the touch when it falls in its own strip, never swallowing.
class Strip : public Layer {
  public:
    static Strip* create(int index) {
        auto* s = new Strip();
        s->init();
        s->index_ = index;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Layer::onEnter();
        // The index modulo 3 spreads the strips over the priorities 0, 1 and 2, so the dispatcher
        // has more than one to order.
        TouchDispatcher::shared().addTargetedDelegate(this, index_ % 3, false);
    }
    // The remainder runs from 0 to 199 across the screen: x 42 matches index 42, and so would x
    // 242.
    bool touchBegan(Touch* touch) override { return int(touch->getLocation().x) % 200 == index_; }
    void touchMoved(Touch*) override { ++moves; }
    void touchEnded(Touch*) override { ++ends; }
    void touchesBegan(const TouchSet& set) override { moves += unsigned(set.size()); }
    unsigned moves = 0, ends = 0;

  private:
    int index_ = 0;
};

// One touch (began, moved, ended) through 200 delegates: 100 targeted, 100 standard.
void BM_TouchThrough200Delegates(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Director& director = Director::shared();
    kestrel::testing::reset(director);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < 100; ++i) scene->addChild(Strip::create(i));
    for (int i = 0; i < 100; ++i) {
        // Indexes from 1000 up can never equal a remainder below 200, so touchBegan claims nothing
        // for these strips.
        Strip* s = Strip::create(1000 + i);
        s->setTouchEnabled(true);
        scene->addChild(s);
    }
    using Phase = TouchPhase;
    const Point at(42, 500);
    for (auto _ : state) {
        // The same id in all three calls makes them one finger's gesture.
        director.handleTouches(Phase::Began, {{0, at}});
        director.handleTouches(Phase::Moved, {{0, at}});
        director.handleTouches(Phase::Ended, {{0, at}});
    }
    kestrel::testing::reset(director);
}
BENCHMARK(BM_TouchThrough200Delegates);

// The same 200 handler calls made straight from a loop, for comparison.
void BM_PlainLoopOf200Handlers(benchmark::State& state) {
    kestrel::testing::reset(Director::shared());
    std::vector<RefPtr<Strip>> strips;
    // These strips are never added to a scene, so onEnter does not run and the dispatcher stays
    // out of the measurement.
    for (int i = 0; i < 200; ++i) strips.emplace_back(Strip::create(i));
    Touch touch;
    touch.location = Point(42, 500);
    TouchSet set{&touch};
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) strips[i]->touchBegan(&touch);
        for (int i = 100; i < 200; ++i) strips[i]->touchesBegan(set);
        // Moved and ended go to strip 42 alone, the one whose touchBegan returns true at this
        // point.
        strips[42]->touchMoved(&touch);
        strips[42]->touchEnded(&touch);
    }
    benchmark::DoNotOptimize(strips[42]->moves);
    strips.clear();
    kestrel::testing::reset(Director::shared());
}
BENCHMARK(BM_PlainLoopOf200Handlers);

}  // namespace
