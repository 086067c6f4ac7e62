#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kestrel/Random.h"

using kestrel::Random;

namespace {

std::vector<uint32_t> draw(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::next32());
    return out;
}

}  // namespace

TEST(RandomTest, ASeedRepeatsItsSequenceAndScriptedValuesComeFirst) {
    Random::seed(42);
    const std::vector<uint32_t> first = draw(8);
    Random::seed(42);
    EXPECT_EQ(draw(8), first);
    Random::seed(43);
    EXPECT_NE(draw(8), first);

    Random::seed(42);
    Random::script({7, 0, 4294967295u});
    EXPECT_EQ(draw(3), (std::vector<uint32_t>{7, 0, 4294967295u}));
    // The generator goes on where it was: the script took nothing from it.
    EXPECT_EQ(draw(8), first);
    // Seeding forgets what is left of a script.
    Random::script({1, 2});
    Random::seed(42);
    EXPECT_EQ(draw(8), first);
    Random::seed(1);
}
