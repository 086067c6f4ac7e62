#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "GameBench.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "sewing/sewingView.h"
#include "shell/GameState.h"

using namespace kestrel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudget = 1.0 / 60;
const Point kSewButton(65, 177);

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The workshop as a replay opens it (no instruction popup), 2 s in: the
// teacher sews, the beat runs, the idle girl and the teacher animate.
std::unique_ptr<GameBench> workshopInPlay() {
    auto bench = std::make_unique<GameBench>();
    phase4_hint = 2;
    bench->run(sewingView::scene());
    bench->seconds(2);
    return bench;
}

sewingView* runningWorkshop() {
    Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<sewingView*>(scene->getChildren().front());
}

// scene() to the first frame on the stage.
void BM_SewingBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            GameBench bench;
            phase4_hint = 2;
            state.ResumeTiming();
            bench.run(sewingView::scene());
            bench.frames(1);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SewingBuild)->Unit(benchmark::kMillisecond);

// One tick in play: timers, the machine beat's actions, the skeletons. A
// fresh game every 30 s of play, so that no iteration sees an ending.
void BM_SewingTick(benchmark::State& state) {
    auto bench = workshopInPlay();
    int ticks = 0;
    double total = 0;
    for (auto _ : state) {
        if (++ticks % 1800 == 0) {
            state.PauseTiming();
            bench.reset();
            bench = workshopInPlay();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        Director::shared().tick();
        total += secondsSince(start);
    }
    state.counters["budget_pct"] = 100 * total / double(state.iterations()) / kFrameBudget;
}
BENCHMARK(BM_SewingTick)->Unit(benchmark::kMicrosecond);

// The workshop drawn while the girl sews and the teacher is away: in frame copies, the quickest
// frame against the quickest copy.
void BM_SewingDrawnFrame(benchmark::State& state) {
    auto bench = workshopInPlay();
    for (int i = 0; i < 20 * 60; ++i) {
        sewingView* view = runningWorkshop();
        if (!view || !view->isTeacherPresent()) break;
        bench->frames(1);
    }
    bench->down(kSewButton);
    bench->frames(30);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::unique_ptr<Canvas> frame = Director::shared().renderFrame();
        // The canvas draws what it recorded when its pixels are read.
        benchmark::DoNotOptimize(frame->pixels());
        best = std::min(best, secondsSince(start));
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["copies"] = best / GameBench::secondsPerFrameCopy();
}
BENCHMARK(BM_SewingDrawnFrame)->Unit(benchmark::kMillisecond);

// The costliest touch: a press on the sew button (runner, fill, beat and
// figures swapped) and its release, between two frames.
void BM_SewingPressAndRelease(benchmark::State& state) {
    auto bench = workshopInPlay();
    int presses = 0;
    for (auto _ : state) {
        bench->down(kSewButton);
        bench->up(kSewButton);
        // A frame now and then lets the engine let go of what the touches made.
        if (++presses % 64 == 0) {
            state.PauseTiming();
            bench->frames(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SewingPressAndRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
