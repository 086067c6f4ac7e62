#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "GameBench.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "makeup/MakeUp_View.h"

using namespace kestrel;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudget = 1.0 / 60;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The studio entered and played up to an open lipstick tray with its items
// answering: the hair tray slid in, the bar turned to page 2, the icon tapped.
void studioWithATrayOpen(GameBench& bench) {
    bench.run(MakeUp_View::scene());
    bench.seconds(4.2);
    bench.tap(Point(700, 519));  // hair style 9
    bench.seconds(0.5);
    bench.down(Point(700, 30));
    bench.move(Point(500, 30));
    bench.move(Point(300, 30));
    bench.up(Point(300, 30));
    bench.seconds(0.5);
    bench.tap(Point(180, 190));  // the lipstick icon
    bench.seconds(1.6);
}

}  // namespace

// scene() to the first frame on the stage.
void BM_MakeUpBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<GameBench>();
        state.ResumeTiming();
        bench->run(MakeUp_View::scene());
        bench->frames(1);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MakeUpBuild)->Unit(benchmark::kMillisecond);

// One tick of the studio in play with a tray open (timers, actions, the
// sparkles), without drawing; "budget_pct" is the mean tick as a share of a
// 60 Hz frame.
void BM_MakeUpTick(benchmark::State& state) {
    GameBench bench;
    studioWithATrayOpen(bench);
    Director::shared().setDrawEveryFrame(false);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.frames(1);
        total += seconds(start);
    }
    const double mean = state.iterations() ? total / double(state.iterations()) : 0;
    state.counters["budget_pct"] = mean / kFrameBudget * 100;
}
BENCHMARK(BM_MakeUpTick)->Unit(benchmark::kMicrosecond);

// A tick that draws, with the lipstick tray open: "copies" is the quickest
// frame in frame copies, "budget_pct" that frame's share of a 60 Hz frame.
void BM_MakeUpDrawnFrame(benchmark::State& state) {
    GameBench bench;
    studioWithATrayOpen(bench);
    Director::shared().setDrawEveryFrame(true);
    bench.frames(2);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.frames(1);
        // The canvas draws what it recorded when its pixels are read.
        benchmark::DoNotOptimize(Director::shared().lastFrame()->pixels());
        best = std::min(best, seconds(start));
    }
    Director::shared().setDrawEveryFrame(false);
    state.counters["best_ms"] = best * 1e3;
    state.counters["copies"] = best / GameBench::secondsPerFrameCopy();
    state.counters["budget_pct"] = best / kFrameBudget * 100;
}
BENCHMARK(BM_MakeUpDrawnFrame)->Unit(benchmark::kMillisecond);

// The costliest tap: the item that completes the six categories, so the
// picture swap, the sparkle, the finale voice and the overlay's opening all
// come with one touch. Each round plays a new visit up to it.
void BM_MakeUpFinaleTap(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<GameBench>();
        bench->run(MakeUp_View::scene());
        bench->seconds(4.2);
        auto* studio =
            static_cast<MakeUp_View*>(Director::shared().getRunningScene()->getChildren().front());
        // Five categories through their buttons' callbacks; the hair tray is open.
        studio->eyecolor_Thumb_Panel_Touch(studio->getThumb(MakeUp_View::kEyecolor, 3));
        studio->lipstick_Thumb_Panel_Touch(studio->getThumb(MakeUp_View::kLipstick, 3));
        studio->Eyeani_Thumb_Panel_Touch(studio->getThumb(MakeUp_View::kEyeani, 3));
        studio->Eyebrow_Thumb_Panel_Touch(studio->getThumb(MakeUp_View::kEyebrow, 3));
        studio->cheek_Thumb_Panel_Touch(studio->getThumb(MakeUp_View::kCheek, 3));
        bench->seconds(3.1);
        state.ResumeTiming();
        bench->tap(Point(700, 519));  // hair style 9
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MakeUpFinaleTap)->Unit(benchmark::kMicrosecond);
