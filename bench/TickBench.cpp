/*
 * Compares 1,000 timers fired by a director tick with the same 1,000 callbacks called from a loop.
 * Beat is the receiver in both, and its counter gives each call a result to keep.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

class Beat : public Node {
  public:
    static Beat* create() {
        auto* b = new Beat();
        b->autorelease();
        return b;
    }
    void beat(float dt) { count += dt > 0 ? 1 : 0; }
    unsigned count = 0;
};

// A tick of the director with 1,000 timers due on every frame.
void BM_TickWith1000Timers(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Director& director = Director::shared();
    kestrel::testing::reset(director);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    std::vector<Beat*> beats;
    for (int i = 0; i < 1000; ++i) {
        Beat* b = Beat::create();
        scene->addChild(b);
        b->schedule(timerSelector(&Beat::beat), 0);
        beats.push_back(b);
    }
    // The first tick is left out of the measurement.
    director.tick();
    for (auto _ : state) director.tick();
    benchmark::DoNotOptimize(beats.front()->count);
    kestrel::testing::reset(director);
}
BENCHMARK(BM_TickWith1000Timers);

// The same 1,000 callbacks called straight from a loop, for comparison.
void BM_PlainLoopOf1000Callbacks(benchmark::State& state) {
    kestrel::testing::reset(Director::shared());
    // No scene owns these nodes, so the RefPtr keeps them alive once their autorelease falls due.
    std::vector<RefPtr<Beat>> beats;
    for (int i = 0; i < 1000; ++i) beats.emplace_back(Beat::create());
    const TimerSelector selector = timerSelector(&Beat::beat);
    // The selector is a pointer to a member of Ref, so the object is cast to Ref before the call.
    for (auto _ : state)
        for (const RefPtr<Beat>& b : beats) (static_cast<Ref*>(b.get())->*selector)(1.0f / 60);
    benchmark::DoNotOptimize(beats.front()->count);
    // The nodes are let go before the director is reset.
    beats.clear();
    kestrel::testing::reset(Director::shared());
}
BENCHMARK(BM_PlainLoopOf1000Callbacks);

}  // namespace
