/*
 * Checks how the host's scale text becomes an int: leading blanks are skipped, one sign may
 * follow, digits are read up to the first other character, and null or text without a leading
 * number gives 0.
 */
#include <gtest/gtest.h>

#include <climits>

#include "shell/NativeCallbacks.h"

namespace {

TEST(ScaleNumber, TheLeadingDecimalOfTheHostsText) {
    struct Case {
        const char* text;
        int number;
    };
    // The sign must touch its digits, so " - 5" gives 0, while 2147483648 is held at INT_MAX
    // instead of wrapping.
    const Case cases[] = {
        {"99", 99},
        {"89", 89},
        {"0", 0},
        {"  42", 42},
        {"\t\n 7", 7},
        {"+15", 15},
        {"-3", -3},
        {"12px", 12},
        {"12.9", 12},
        {"007", 7},
        // No digit at the start counts as 0.
        {"", 0},
        {"abc", 0},
        {"px12", 0},
        {"-", 0},
        {"+", 0},
        {" - 5", 0},
        {"--5", 0},
        // Beyond the int range: the nearest int.
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeCallbacks::parseScaleNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(ScaleNumber, NoTextAtAllCountsAsZero) {
    EXPECT_EQ(NativeCallbacks::parseScaleNumber(nullptr), 0);
}

}  // namespace
