#pragma once

// The bilinear sampling of a turned or scaled picture, where nearly all the
// drawing time goes: the pixel arithmetic shared by every path, and the run
// of pixels whose four texels all lie inside the picture, taken eight or
// sixteen at a time where the processor can. Every path computes the same
// values in the same order, so the pixels never depend on the processor.

#include <cstdint>

#include "Raster.h"

namespace kestrel::raster {

// Picture coordinates in 48.16 fixed point: a row steps by whole integers,
// so the plain loop and the vector loops land on the same texels.
constexpr int kFraction = 16;

// --- pixel arithmetic on packed ARGB, two channels per 32-bit lane pair ---

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

inline uint32_t scale(uint32_t p, uint32_t by) {  // every channel times by / 255, rounded
    uint32_t rb = (p & 0xff00ffu) * by + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    uint32_t ag = ((p >> 8) & 0xff00ffu) * by + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

inline void over(uint32_t* d, uint32_t s) {
    const uint32_t alpha = s >> 24;
    if (alpha == 255)
        *d = s;
    else if (s)
        *d = s + scale(*d, 255 - alpha);
}

// Per-channel factors, laid out as the two halves of a pixel split into red
// and blue, alpha and green.
struct Modulation {
    bool active = false;
    uint32_t rb = 0, ag = 0;
    uint32_t r = 255, g = 255, b = 255, a = 255;
};

inline Modulation modulation(const uint8_t* factor) {
    Modulation m;
    m.r = factor[0], m.g = factor[1], m.b = factor[2], m.a = factor[3];
    m.active = m.r != 255 || m.g != 255 || m.b != 255 || m.a != 255;
    m.rb = m.b | m.r << 16;
    m.ag = m.g | m.a << 16;
    return m;
}

inline uint32_t times(uint32_t c, uint32_t k) {  // c k / 255, rounded
    const uint32_t t = c * k + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t modulate(uint32_t p, const Modulation& m) {
    return times(p >> 24, m.a) << 24 | times((p >> 16) & 0xff, m.r) << 16 |
           times((p >> 8) & 0xff, m.g) << 8 | times(p & 0xff, m.b);
}

// Down the columns first, then across: the SIMD kernels compute the same
// values in the same order, so every pixel comes out the same either way.
inline uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t fx,
                         uint32_t fy) {
    return lerp(lerp(tl, bl, fy), lerp(tr, br, fy), fx);
}

// The pixels a vector kernel takes at a time (the narrower one).
constexpr int kLanes = 8;

// One pixel from the four texels around (u, v), any of which may lie off
// the picture: they repeat its edge (pad) or count as nothing.
inline uint32_t sampleEdge(const Picture& p, bool pad, int64_t u, int64_t v) {
    const int64_t xi = u >> kFraction, yi = v >> kFraction;
    const uint32_t fx = uint32_t(u >> (kFraction - 8)) & 0xff;
    const uint32_t fy = uint32_t(v >> (kFraction - 8)) & 0xff;
    auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        if (pad) {
            x = x < 0 ? 0 : x >= p.width ? p.width - 1 : x;
            y = y < 0 ? 0 : y >= p.height ? p.height - 1 : y;
        } else if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
            return 0;
        }
        return p.pixels[y * p.stride + x];
    };
    return bilinear(texel(xi, yi), texel(xi + 1, yi), texel(xi, yi + 1), texel(xi + 1, yi + 1), fx,
                    fy);
}

// `count` pixels from (u, v) on, stepping by (du, dv), blended over d; all
// four texels of each lie inside the picture.
void sampleInside(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                  int count, const Modulation& m);

// The same anywhere: texels off the picture count as nothing (the edges of
// a turned picture).
void sampleAnywhere(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                    int count, const Modulation& m);

}  // namespace kestrel::raster
