#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "Script.h"

namespace monkey {

// Makes a failing script shorter: drops whole kinds of commands, then runs
// of commands, long runs first,
// as long as what is left still fails, until no single command can go or
// the time is up; then drags that only let time pass become waits, and
// waits in a row one wait.
class Shrinker {
  public:
    // Whether the commands still fail; when they do, the 1-based number of
    // the command they fail at (the rest is dropped), else 0.
    using Trial = std::function<uint64_t(const std::vector<runner::Command>& commands)>;

    static std::vector<runner::Command> shrink(std::vector<runner::Command> commands,
                                               const Trial& trial,
                                               std::chrono::steady_clock::duration budget);
    // Each run of waits as one count of frames: the same frames, fewer lines.
    static std::vector<runner::Command> mergeWaits(const std::vector<runner::Command>& commands);

  private:
    // Whole kinds of commands at once: every callback, every move, every
    // touch of one finger...
    static void dropKinds(std::vector<runner::Command>& commands, const Trial& trial,
                          std::chrono::steady_clock::time_point deadline);
};

}  // namespace monkey
