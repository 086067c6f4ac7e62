/*
 * Drives the engine's process-wide singletons for a benchmark: the constructor resets and
 * configures them, the caller then starts a scene, ticks it and sends it touches, and the
 * destructor resets them again. Because that state is shared, a second live instance would reset
 * the engine under the first. Touches go straight to the Director and run no tick themselves.
 */
#include "GameBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kestrel/AudioEngine.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Director.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Reset.h"
#include "shell/GameState.h"

using namespace kestrel;

GameBench::GameBench() {
    Log::setEchoToStderr(false);
    kestrel::testing::reset(Director::shared());
    Paths::setContentFolder(BENCH_CONTENT_DIR);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velvetine-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place; if it fails, writable_ stays empty and
    // the destructor removes nothing.
    if (mkdtemp(pattern.data())) writable_ = pattern + "/";
    Paths::setWritableFolder(writable_);
    // A fixed seed gives each instance the same random sequence, so runs stay comparable.
    Random::seed(1);
    restoreInitialGameState();
    GraphicsView& view = GraphicsView::shared();
    view.setFrameSize(768, 1024);
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    Director::shared().setGraphicsView(&view);
}

GameBench::~GameBench() {
    kestrel::testing::reset(Director::shared());
    kestrel::testing::reset(AudioEngine::shared());
    AutoreleasePool::drain();
    restoreInitialGameState();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
}

void GameBench::run(Scene* scene) {
    Director& director = Director::shared();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
}

void GameBench::frames(int count) {
    for (int i = 0; i < count; ++i) Director::shared().tick();
}

void GameBench::seconds(double seconds) {
    // Rounds to the nearest whole tick: at an interval of 1/60 s, 0.35 s becomes 21 ticks.
    frames(static_cast<int>(std::lround(seconds / Director::shared().getAnimationInterval())));
}

void GameBench::down(Point at, int finger) {
    Director& d = Director::shared();
    d.handleTouches(TouchPhase::Began, {{finger, d.convertToUI(at)}});
}

void GameBench::move(Point to, int finger) {
    Director& d = Director::shared();
    d.handleTouches(TouchPhase::Moved, {{finger, d.convertToUI(to)}});
}

void GameBench::up(Point at, int finger) {
    Director& d = Director::shared();
    d.handleTouches(TouchPhase::Ended, {{finger, d.convertToUI(at)}});
}

void GameBench::tap(Point at, int finger) {
    down(at, finger);
    up(at, finger);
}

double GameBench::secondsPerFrameCopy() {
    using Clock = std::chrono::steady_clock;
    const std::size_t bytes = std::size_t(768) * 1024 * 4;
    // Filling both buffers touches their memory before the first timed copy.
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 300; ++i) {
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        // These two barriers keep the compiler from dropping a copy whose result is never read.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}
