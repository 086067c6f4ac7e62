#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "GameBench.h"
#include "hiddenobjects/HiddenObj.h"
#include "hiddenobjects/HiddenObjLayout.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudget = 1.0 / 60;
constexpr int kFlightFrames = 75;  // 1.25 s

HiddenObj* runningGame() {
    Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<HiddenObj*>(scene->getChildren().front());
}

// The first object of the set that a tap can find now; 0 when none is left.
int nextToFind(const HiddenObj& game) {
    for (int k = game.getFirstOfSet(); k < game.getFirstOfSet() + hiddenobj::kSetSize; ++k)
        if (game.isFindable(k) && game.getIcon(k)->isVisible()) return k;
    return 0;
}

Point roomPoint(int k) { return Point(hiddenobj::object(k).x, hiddenobj::object(k).y); }

// The scene entered and settled, touch on.
struct Round {
    std::unique_ptr<GameBench> bench;
    HiddenObj* game = nullptr;
    void start() {
        bench.reset();
        bench = std::make_unique<GameBench>();
        bench->run(HiddenObj::scene());
        bench->seconds(3.0);
        game = runningGame();
    }
    // A find; a new round once the ten are found.
    void find() {
        int k = game ? nextToFind(*game) : 0;
        if (k == 0 || game->getFoundCount() >= 9) {
            start();
            k = nextToFind(*game);
        }
        bench->tap(roomPoint(k));
    }
};

}  // namespace

// scene() to its first frame on the stage.
void BM_HiddenObjBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<GameBench>();
        state.ResumeTiming();
        bench->run(HiddenObj::scene());
        bench->frames(1);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HiddenObjBuild)->Unit(benchmark::kMillisecond);

// A tick during a find's flight (timers, the flying object, the sparkle, the
// tick sign, the rising icon, the blink and glance), not drawn. One
// iteration is a whole flight; "budget_pct" is one tick as a share of a 60 Hz
// frame, "tick" its seconds.
void BM_HiddenObjFlightTick(benchmark::State& state) {
    Round round;
    round.start();
    for (auto _ : state) {
        state.PauseTiming();
        round.find();
        state.ResumeTiming();
        round.bench->frames(kFlightFrames);
    }
    state.counters["tick"] =
        benchmark::Counter(double(state.iterations()) * kFlightFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["budget_pct"] =
        benchmark::Counter(double(state.iterations()) * kFlightFrames * kFrameBudget / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HiddenObjFlightTick)->Unit(benchmark::kMillisecond);

// A drawn frame during a flight, as the player sees it: the tick and the
// picture. "copies" is the quickest such frame in frame copies.
void BM_HiddenObjDrawnFrame(benchmark::State& state) {
    Round round;
    round.start();
    Director::shared().setDrawEveryFrame(true);
    int frameOfFlight = kFlightFrames;
    double best = 1e9;
    for (auto _ : state) {
        if (frameOfFlight == kFlightFrames) {
            state.PauseTiming();
            round.find();
            Director::shared().setDrawEveryFrame(true);
            frameOfFlight = 0;
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        Director::shared().tick();
        // The canvas draws when its pixels are read.
        benchmark::DoNotOptimize(Director::shared().lastFrame()->pixels());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        ++frameOfFlight;
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["copies"] = best / GameBench::secondsPerFrameCopy();
}
BENCHMARK(BM_HiddenObjDrawnFrame)->Unit(benchmark::kMillisecond);

// The costliest touch: a find, which tries the objects in order and starts
// the flight, the tick, the sparkle and the next icon's rise.
void BM_HiddenObjFindTouch(benchmark::State& state) {
    Round round;
    round.start();
    for (auto _ : state) {
        state.PauseTiming();
        // Touch goes off only at the next frame, so finds follow one another
        // without one; a new round comes after the ninth.
        if (nextToFind(*round.game) == 0 || round.game->getFoundCount() >= 9) round.start();
        const Point at = roomPoint(nextToFind(*round.game));
        state.ResumeTiming();
        round.bench->tap(at);
    }
}
BENCHMARK(BM_HiddenObjFindTouch)->Unit(benchmark::kMicrosecond);

// A wrong tap: every findable object's box and the girl's three boxes tried.
void BM_HiddenObjWrongTap(benchmark::State& state) {
    Round round;
    round.start();
    for (auto _ : state) {
        round.bench->tap(Point(700, 800));
        // A frame between taps, so that the buzzes end as they would.
        state.PauseTiming();
        round.bench->frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HiddenObjWrongTap)->Unit(benchmark::kMicrosecond);
