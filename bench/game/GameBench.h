#pragma once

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

    // The quickest of many copies of a whole 768 x 1024 RGBA frame, the
    // yardstick of a drawn frame: a frame's "copies" are its time over this.
    static double secondsPerFrameCopy();

  private:
    std::string writable_;
};
