/*
 * Draws 32-bit numbers from one shared Mersenne Twister, except that queued scripted values go out
 * first, without advancing it.
 */
#include "kestrel/Random.h"

#include <random>

namespace kestrel {
namespace {
struct RandomState {
    std::mt19937 generator{std::random_device{}()};
    std::deque<uint32_t> scripted;
};
RandomState& state() {
    static RandomState s;
    return s;
}
}  // namespace

uint32_t Random::next32() {
    RandomState& s = state();
    if (!s.scripted.empty()) {
        const uint32_t v = s.scripted.front();
        s.scripted.pop_front();
        return v;
    }
    return static_cast<uint32_t>(s.generator());
}

void Random::seed(uint64_t seed) {
    // Folds the high half into the low: 0x100000002 seeds with 2 ^ 1 = 3.
    state().generator.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    state().scripted.clear();
}

void Random::seedFromSystem() {
    seed((uint64_t{std::random_device{}()} << 32) | std::random_device{}());
}

// Replaces any values still queued; an empty deque returns to the generator.
void Random::script(std::deque<uint32_t> values) { state().scripted = std::move(values); }

}  // namespace kestrel
