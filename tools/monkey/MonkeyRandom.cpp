/*
 * Fills four words of state from a seed and turns the stream they give into ranges, floats and
 * yes-or-no draws. Each draw moves the state on, so a changed order or number of calls changes
 * what follows.
 */
#include "MonkeyRandom.h"

namespace monkey {
namespace {

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

MonkeyRandom::MonkeyRandom(uint64_t seed) {
    // A fixed offset keeps the monkey's stream apart from a splitmix stream
    // the game might seed with the same number.
    uint64_t x = seed ^ 0x6d6f6e6b6579ULL;
    for (uint64_t& word : state_) word = splitmix(x);
}

uint64_t MonkeyRandom::next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// An n of 0 takes no draw and leaves the stream where it was.
uint64_t MonkeyRandom::below(uint64_t n) { return n == 0 ? 0 : next() % n; }

int MonkeyRandom::between(int lo, int hi) {
    if (hi <= lo) return lo;
    // For 3 and 7, below(5) gives 0 to 4, so both ends can come up.
    return lo + static_cast<int>(below(static_cast<uint64_t>(hi - lo) + 1));
}

float MonkeyRandom::uniform(float lo, float hi) {
    // The top 53 bits over 2^53 fit a double exactly and stay below 1.
    const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;
    return static_cast<float>(lo + (hi - lo) * unit);
}

bool MonkeyRandom::chance(double probability) {
    return static_cast<double>(next() >> 11) / 9007199254740992.0 < probability;
}

}  // namespace monkey
