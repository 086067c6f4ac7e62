#pragma once

#include <cstdint>

namespace monkey {

// Where the monkey is, for the moment the game crashes under it: a fatal
// signal or a sanitizer's report prints the seed and the event number on
// standard error. Shared with a parent process when made so before a fork.
class CrashNote {
  public:
    // Catches the fatal signals and the sanitizers' deaths from now on.
    static void install();
    // The note lives in memory a forked child shares with its parent.
    static void shareWithChildren();
    static void at(uint64_t seed, uint64_t event);
    static uint64_t seed();
    static uint64_t event();
};

}  // namespace monkey
