#pragma once

#include <cstdint>

namespace monkey {

// The monkey's own draws (xoshiro256**, seeded through splitmix64), apart
// from the game's random source so that what the monkey does never shifts
// what the game draws.
class MonkeyRandom {
  public:
    explicit MonkeyRandom(uint64_t seed);

    uint64_t next();
    // 0 .. n-1; 0 when n is 0.
    uint64_t below(uint64_t n);
    // lo .. hi.
    int between(int lo, int hi);
    float uniform(float lo, float hi);
    bool chance(double probability);

  private:
    uint64_t state_[4];
};

}  // namespace monkey
