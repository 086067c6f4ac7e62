#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "GameBench.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "spa/Spa_View.h"

using namespace kestrel;

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

// The spa entered and settled, the drops of page 1 and every marker showing.
Spa_View* enterSpa(GameBench& bench) {
    Scene* scene = Spa_View::scene();
    bench.run(scene);
    bench.seconds(2.0);
    auto* spa = dynamic_cast<Spa_View*>(scene->getChildren().front());
    spa->showDrops(SpaData::DropsPage1);
    SpaNodes& n = spa->nodes();
    for (Sprite* marker : n.PimpleMarkers) marker->setVisible(true);
    for (Sprite* marker : n.BrowMarkers) marker->setVisible(true);
    for (Sprite* marker : n.CircleMarkers) marker->setVisible(true);
    return spa;
}

void BM_SpaBuild(benchmark::State& state) {
    for (auto _ : state) {
        GameBench bench;
        bench.run(Spa_View::scene());
        bench.frames(1);
    }
}
BENCHMARK(BM_SpaBuild)->Unit(benchmark::kMillisecond);

// The quickest tick of the spa in play, drawn or not.
double bestTick(benchmark::State& state, bool draw) {
    GameBench bench;
    enterSpa(bench);
    Director::shared().setDrawEveryFrame(draw);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.frames(1);
        // The canvas draws what the frame recorded when its pixels are read.
        if (draw) benchmark::DoNotOptimize(Director::shared().lastFrame()->pixels());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    Director::shared().setDrawEveryFrame(false);
    state.counters["best_ms"] = best * 1e3;
    return best;
}

// One tick without drawing: the page reset, the blink, 36 drops and 13 markers.
void BM_SpaTick(benchmark::State& state) {
    state.counters["budget_pct"] = 100.0 * bestTick(state, false) / kFrameBudget;
}
BENCHMARK(BM_SpaTick)->Unit(benchmark::kMicrosecond);

// A tick and its drawing, as the player sees the frame, in frame copies.
void BM_SpaFrame(benchmark::State& state) {
    state.counters["copies"] = bestTick(state, true) / GameBench::secondsPerFrameCopy();
}
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMillisecond);

// A brush stroke over the mask: the box tests, the eyes shut anew, the
// page's drops hidden and the opacity steps, on every move.
void BM_SpaBrushStroke(benchmark::State& state) {
    GameBench bench;
    enterSpa(bench);
    bench.down(Point(100, 165));
    float x = 270;
    for (auto _ : state) {
        bench.move(Point(x, 480));
        x = x == 270 ? 271 : 270;
    }
    bench.up(Point(x, 480));
}
BENCHMARK(BM_SpaBrushStroke)->Unit(benchmark::kMicrosecond);

// A plucker move along a brow, testing all 26 hairs.
void BM_SpaPluckerMove(benchmark::State& state) {
    GameBench bench;
    enterSpa(bench);
    bench.down(Point(700, 40));
    bench.move(Point(400, 40));
    bench.move(Point(100, 40));
    bench.up(Point(100, 40));
    bench.down(Point(700, 40));
    bench.move(Point(100, 40));
    bench.up(Point(100, 40));
    bench.seconds(0.5);
    bench.down(Point(380, 145));
    float x = 100;
    for (auto _ : state) {
        bench.move(Point(x, 400));
        x = x > 700 ? 100 : x + 3;
    }
    bench.up(Point(x, 400));
}
BENCHMARK(BM_SpaPluckerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
