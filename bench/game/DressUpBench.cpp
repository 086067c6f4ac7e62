#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "GameBench.h"
#include "dressup/DressUp.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/Scene.h"

using namespace kestrel;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudget = 1.0 / 60;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The scene entered and played until the bar answers, with the hair list
// open and settled: the scene as a player sees it most of the time.
// False, with the benchmark skipped, when the pictures are not there: a
// screen of placeholders costs nothing like the real one.
bool enterWithAListOpen(GameBench& bench, benchmark::State& state) {
    LogCapture log;
    Scene* scene = DressUp::scene();
    bench.run(scene);
    bench.seconds(3.1);
    bench.tap(Point(63, 681));  // hair style
    bench.seconds(1.5);
    auto* layer = dynamic_cast<DressUp*>(scene->getChildren().front());
    if (!layer || !layer->isOpen(DressUp::kHair) || log.contains("placeholder")) {
        state.SkipWithError("the dress-up scene did not come up as played");
        return false;
    }
    return true;
}

}  // namespace

// scene() to the first frame.
void BM_DressUpBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<GameBench>();
        state.ResumeTiming();
        bench->run(DressUp::scene());
        bench->frames(1);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DressUpBuild)->Unit(benchmark::kMillisecond);

// One tick with a list open (timers, actions, the chandelier's sparkle),
// without drawing; "budget_pct" is the mean tick as a share of a 60 Hz frame.
void BM_DressUpTick(benchmark::State& state) {
    GameBench bench;
    if (!enterWithAListOpen(bench, state)) return;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.frames(1);
        total += since(start);
    }
    const double mean = state.iterations() ? total / double(state.iterations()) : 0;
    state.counters["budget_pct"] = mean / kFrameBudget * 100;
}
BENCHMARK(BM_DressUpTick)->Unit(benchmark::kMicrosecond);

// The screen drawn with a list open; "copies" is the quickest frame in frame
// copies, "best_ms" that frame.
void BM_DressUpDrawnFrame(benchmark::State& state) {
    GameBench bench;
    if (!enterWithAListOpen(bench, state)) return;
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::unique_ptr<Canvas> frame = Director::shared().renderFrame();
        // The drawing is carried out when the pixels are read.
        benchmark::DoNotOptimize(frame->pixels());
        best = std::min(best, since(start));
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["copies"] = best / GameBench::secondsPerFrameCopy();
}
BENCHMARK(BM_DressUpDrawnFrame)->Unit(benchmark::kMillisecond);

// The costliest touch: a thumbnail tapped on (picture swap, sparkle, praise,
// squeeze) and off again, with the frame that follows each.
void BM_DressUpThumbnailTap(benchmark::State& state) {
    GameBench bench;
    if (!enterWithAListOpen(bench, state)) return;
    for (auto _ : state) {
        bench.tap(Point(700, 519));
        bench.frames(1);
    }
}
BENCHMARK(BM_DressUpThumbnailTap)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A finger moved over the girl: the eyes follow it on every move.
void BM_DressUpEyeFollow(benchmark::State& state) {
    GameBench bench;
    if (!enterWithAListOpen(bench, state)) return;
    bench.down(Point(300, 300));
    float x = 300;
    for (auto _ : state) {
        x = x > 500 ? 100 : x + 1;
        bench.move(Point(x, 400));
    }
    bench.up(Point(x, 400));
}
BENCHMARK(BM_DressUpEyeFollow)->Unit(benchmark::kMicrosecond);
