/*
 * Holds 8-bit colours as plain values that work in constant expressions and start out white,
 * opaque where there is an alpha.
 */
#pragma once

#include <cstdint>

namespace kestrel {

struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3() = default;
    constexpr Color3(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(Color3 o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3 o) const { return !(*this == o); }
    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Alpha counts and so does hidden colour: (255, 0, 0, 0) and (0, 0, 0, 0) are both fully
    // transparent yet compare unequal.
    constexpr bool operator==(Color4 o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(Color4 o) const { return !(*this == o); }
};

}  // namespace kestrel
