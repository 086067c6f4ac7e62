#include <benchmark/benchmark.h>

#include "GameBench.h"
#include "hairsalon/HairSalon.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

namespace {
HairSalon* salonOnStage() {
    Scene* scene = Director::shared().getRunningScene();
    return scene && !scene->getChildren().empty()
               ? dynamic_cast<HairSalon*>(scene->getChildren().front())
               : nullptr;
}

// The salon entered and settled, with the tool of `index` chosen on its page.
HairSalon* enterWithTool(GameBench& bench, int page, int index) {
    bench.run(HairSalon::scene());
    bench.seconds(0.5);
    HairSalon* salon = salonOnStage();
    for (int p = 1; p < page; ++p) {
        bench.tap(salon->panel().nextButton()->getPosition());
        bench.seconds(0.4);
    }
    if (salon->panel().activeTool() != static_cast<SalonTool>(index)) {
        bench.tap(salon->panel().tool(index)->getPosition());
        bench.seconds(0.4);
    }
    return salon;
}

// One processed move per iteration, back and forth between two points.
void movesBetween(benchmark::State& state, GameBench& bench, Point a, Point b) {
    bench.down(a);
    bool there = false;
    for (auto _ : state) {
        bench.move(there ? a : b);
        there = !there;
    }
    bench.up(a);
}
}  // namespace

// scene() to the first frame drawn.
void BM_HairSalonBuild(benchmark::State& state) {
    for (auto _ : state) {
        GameBench bench;
        bench.run(HairSalon::scene());
        Director::shared().setDrawEveryFrame(true);
        bench.frames(1);
    }
}
BENCHMARK(BM_HairSalonBuild)->Unit(benchmark::kMillisecond);

// A frame of the salon at work: timers, actions (the wobble, the hint, the
// foam), without and with the drawing.
void BM_HairSalonTick(benchmark::State& state) {
    GameBench bench;
    bench.run(HairSalon::scene());
    bench.seconds(1.0);
    for (auto _ : state) bench.frames(1);
}
BENCHMARK(BM_HairSalonTick)->Unit(benchmark::kMicrosecond);

void BM_HairSalonDrawnFrame(benchmark::State& state) {
    GameBench bench;
    bench.run(HairSalon::scene());
    bench.seconds(1.0);
    Director::shared().setDrawEveryFrame(true);
    for (auto _ : state) {
        bench.frames(1);
        // The canvas draws what the frame recorded when its pixels are read.
        benchmark::DoNotOptimize(Director::shared().lastFrame()->pixels());
    }
    Director::shared().setDrawEveryFrame(false);
    // Seconds per frame over seconds per copy.
    state.counters["copies"] = benchmark::Counter(
        GameBench::secondsPerFrameCopy(),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HairSalonDrawnFrame)->Unit(benchmark::kMillisecond);

// The dryer turns every strand, re-stacks and logs the 169 front ones.
void BM_HairSalonDryerMove(benchmark::State& state) {
    GameBench bench;
    enterWithTool(bench, 2, static_cast<int>(SalonTool::Blower));
    movesBetween(state, bench, Point(384, 950), Point(404, 950));
}
BENCHMARK(BM_HairSalonDryerMove)->Unit(benchmark::kMicrosecond);

void BM_HairSalonShowerMove(benchmark::State& state) {
    GameBench bench;
    enterWithTool(bench, 1, static_cast<int>(SalonTool::Shower));
    movesBetween(state, bench, Point(500, 600), Point(520, 600));
}
BENCHMARK(BM_HairSalonShowerMove)->Unit(benchmark::kMicrosecond);

// The razor tests all 272 strands on every move.
void BM_HairSalonRazorMove(benchmark::State& state) {
    GameBench bench;
    enterWithTool(bench, 3, static_cast<int>(SalonTool::Razor));
    movesBetween(state, bench, Point(300, 500), Point(320, 500));
}
BENCHMARK(BM_HairSalonRazorMove)->Unit(benchmark::kMicrosecond);

// A shampoo move once 2,000 bubbles are on the hair.
void BM_HairSalonShampooAfter2000Bubbles(benchmark::State& state) {
    GameBench bench;
    HairSalon* salon = enterWithTool(bench, 1, static_cast<int>(SalonTool::Shampoo));
    const Point a(384, 700), b(404, 700);
    bench.down(a);
    for (int i = 0; salon->getNextBubbleTag() < HairSalon::kFirstBubbleTag + 2000; ++i)
        bench.move(i % 2 ? a : b);
    bench.up(a);
    movesBetween(state, bench, a, b);
}
BENCHMARK(BM_HairSalonShampooAfter2000Bubbles)->Unit(benchmark::kMicrosecond);

// A page step once 5,000 bubble tags were issued: every tag is looked up.
void BM_HairSalonPageStepAfter5000Tags(benchmark::State& state) {
    GameBench bench;
    HairSalon* salon = enterWithTool(bench, 1, static_cast<int>(SalonTool::Shampoo));
    const Point a(384, 700), b(404, 700);
    bench.down(a);
    for (int i = 0; salon->getNextBubbleTag() < HairSalon::kFirstBubbleTag + 5000; ++i)
        bench.move(i % 2 ? a : b);
    bench.up(a);
    bool forward = true;
    for (auto _ : state) {
        bench.tap(forward ? salon->panel().nextButton()->getPosition()
                          : salon->panel().prevButton()->getPosition());
        state.PauseTiming();
        forward = !forward;
        bench.seconds(0.35);  // the button's pulse ends
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HairSalonPageStepAfter5000Tags)->Unit(benchmark::kMicrosecond);
