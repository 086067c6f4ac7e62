// clang-format off
// First, so that the C library's headers all come after the macro.
#include "kestrel/Arc4Random.h"

#include <stdlib.h>
#include <cstdlib>
// clang-format on

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

std::vector<uint32_t> draws(int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(arc4random());
    return values;
}

}  // namespace

TEST(Arc4RandomTest, DrawsComeFromTheEnginesSeededAndScriptedSource) {
    static_assert(std::is_same<decltype(arc4random()), uint32_t>::value, "32-bit unsigned");
    kestrel::Random::seed(7);
    const std::vector<uint32_t> first = draws(8);
    kestrel::Random::seed(7);
    EXPECT_EQ(draws(8), first);
    kestrel::Random::seed(8);
    EXPECT_NE(draws(8), first);

    // The forms the game uses, on values a test chooses.
    kestrel::Random::script({10, 4294967295u, 7, 0});
    EXPECT_EQ(arc4random() % 3, 1u);
    EXPECT_EQ(double(arc4random()) / 4294967295.0, 1.0);
    EXPECT_EQ(arc4random() & 1, 1u);
    EXPECT_EQ(arc4random() & 7, 0u);
    kestrel::Random::seed(1);
}
