#pragma once

#include <cstdint>
#include <deque>

namespace kestrel {

// The game's source of random numbers. Seeded from the system unless a seed is
// given; tests and the runner seed it, or script the next values exactly.
class Random {
  public:
    static uint32_t next32();
    static void seed(uint64_t seed);
    static void seedFromSystem();
    // The given values come out first, in order, before the generator resumes.
    static void script(std::deque<uint32_t> values);
};

}  // namespace kestrel
