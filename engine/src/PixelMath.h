#pragma once

#include <cstdint>

namespace kestrel::pixel {

// round(a * b / 255) for bytes, exactly.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(a) << 24 | mul255(r, a) << 16 | mul255(g, a) << 8 | mul255(b, a);
}

// Straight RGBA bytes of a premultiplied ARGB pixel; transparent pixels
// have no colour left and come back as transparent black.
inline void unpremultiply(uint32_t argb, uint8_t* rgba) {
    const uint32_t a = argb >> 24;
    if (a == 255) {
        rgba[0] = uint8_t(argb >> 16);
        rgba[1] = uint8_t(argb >> 8);
        rgba[2] = uint8_t(argb);
        rgba[3] = 255;
        return;
    }
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const uint32_t c = (argb >> (16 - 8 * i)) & 0xff;
        const uint32_t v = (c * 255 + a / 2) / a;
        rgba[i] = uint8_t(v > 255 ? 255 : v);
    }
    rgba[3] = uint8_t(a);
}

}  // namespace kestrel::pixel
