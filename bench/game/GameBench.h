#pragma once

#include <chrono>
#include <string>

#include "kestrel/Geometry.h"

namespace kestrel {
class Scene;
}

// The engine set up as the game starts it (768 x 1024 exact fit, content from
// the build, a writable folder of its own, quiet log), for benchmarks of the
// game's scenes. One at a time; the destructor leaves the engine empty.
class GameBench {
  public:
    GameBench();
    ~GameBench();
    GameBench(const GameBench&) = delete;
    GameBench& operator=(const GameBench&) = delete;

    // Runs the scene (or replaces the running one at the next frame).
    void run(kestrel::Scene* scene);
    void frames(int count);
    void seconds(double seconds);
    // Touches in design units, as the host hands them over.
    void down(kestrel::Point at, int finger = 0);
    void move(kestrel::Point to, int finger = 0);
    void up(kestrel::Point at, int finger = 0);
    void tap(kestrel::Point at, int finger = 0);

    // The yardsticks of the figures: a 60 Hz frame for a tick, and the
    // quickest of many copies of a 768 x 1024 frame for a drawn frame.
    static constexpr double kFrameBudget = 1.0 / 60;
    static double secondsPerFrameCopy();
    static double secondsSince(std::chrono::steady_clock::time_point start);

  private:
    std::string writable_;
};
