#include <benchmark/benchmark.h>

#include "GameBench.h"
#include "kestrel/Scene.h"
#include "shell/LevelScreen.h"

// The chooser built and brought on the stage, and a second of it running.
void BM_ChooserBuildAndSecond(benchmark::State& state) {
    for (auto _ : state) {
        GameBench bench;
        bench.run(LevelScreen::scene());
        bench.seconds(1.0);
    }
}
BENCHMARK(BM_ChooserBuildAndSecond)->Unit(benchmark::kMillisecond);
