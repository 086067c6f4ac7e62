/*
 * Samples a picture along a straight line of fixed-point coordinates, blends the four texels
 * around each point, fades the result if asked and lays it over a row of pixels. sampleInside and
 * sampleAnywhere choose the widest kernel that the processor and the run length allow. The inside
 * kernels read texels without bounds checks and pass a remainder too short for them to a narrower
 * kernel; the anywhere kernels clamp or test each position and count texels off the picture as
 * zero. A change to the rounding in one kernel has to be made in the others and in the scalar
 * helpers too.
 */
#include "SampleKernels.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Left undefined on other targets, where #if reads it as 0 and only the scalar loops are built.
#define KESTREL_RASTER_AVX2 1
#endif

namespace kestrel::raster {

namespace {

// The reference for the inside kernels, and the end of their runs. Nothing is checked here: the
// caller must ensure that column + 1 and row + 1 are still on the picture for every step.
void insideScalar(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                  int count, const Modulation& m) {
    const std::ptrdiff_t stride = p.stride;
    for (int i = 0; i < count; ++i, u += du, v += dv, ++d) {
        // The whole part picks the texel and the top eight bits of the fraction give the weight: u
        // = 0x28000 is 2.5, so column 2 and weight 0x80, half way to column 3.
        const uint32_t* t = p.pixels + (v >> kFraction) * stride + (u >> kFraction);
        uint32_t s =
            bilinear(t[0], t[1], t[stride], t[stride + 1], uint32_t(u >> (kFraction - 8)) & 0xff,
                     uint32_t(v >> (kFraction - 8)) & 0xff);
        if (m.active) s = modulate(s, m);
        over(d, s);
    }
}

// Handles positions on and beyond the edges, one pixel at a time. anywhereAvx2 also hands it
// single batches whose coordinates or picture width do not suit the lanes.
void anywhereScalar(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                    int count, const Modulation& m) {
    for (int i = 0; i < count; ++i, u += du, v += dv, ++d) {
        uint32_t s = sampleEdge(p, false, u, v);
        if (m.active) s = modulate(s, m);
        over(d, s);
    }
}

#if KESTREL_RASTER_AVX2
// The arithmetic of scale and over (SampleKernels.h), eight pixels at a time;
// weights stand in both 16-bit halves of each lane.
__attribute__((target("avx2"))) inline __m256i scale8(__m256i p, __m256i by) {
    const __m256i m = _mm256_set1_epi32(0xff00ff), half = _mm256_set1_epi32(0x800080);
    // Each product is at most 255 * 255 = 65025, and with the 128 and the added high byte it
    // reaches 65407, so a 16-bit half never overflows. For channel 200 and weight 128: 25600 + 128
    // = 25728, plus 100 is 25828, shifted down gives 100.
    __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, m), by), half);
    rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
    __m256i ag = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), m), by), half);
    // Alpha and green are not shifted down: their results already lie in the high byte of each
    // half, which is their place in the pixel, so a mask is enough.
    ag = _mm256_and_si256(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)),
                          _mm256_set1_epi32(int(0xff00ff00u)));
    return _mm256_or_si256(rb, ag);
}

// Red and blue, each alone in a 16-bit half, with room above for a product.
inline __attribute__((target("avx2"))) __m256i low(__m256i p) {
    return _mm256_and_si256(p, _mm256_set1_epi32(0xff00ff));
}

// Alpha and green, moved down into the same layout as low, so that one mix serves both.
inline __attribute__((target("avx2"))) __m256i high(__m256i p) {
    return _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xff00ff));
}

// (a v + b w) / 256 on channels already spread one per 16-bit half.
inline __attribute__((target("avx2"))) __m256i mix(__m256i a, __m256i b, __m256i w, __m256i v) {
    // The weights must add up to 256, which keeps the sum at or below 255 * 256 = 65280 and inside
    // 16 unsigned bits. With a = 100, b = 200, w = 64 and v = 192 the sum is 32000, and the result
    // 125. The fraction is dropped, as in lerp.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, v), _mm256_mullo_epi16(b, w)),
                             8);
}

// Spread channels times by / 255, rounded.
inline __attribute__((target("avx2"))) __m256i fadeHalves(__m256i spread, __m256i by) {
    // The two halves of `by` may differ here, since red and blue, or alpha and green, have their
    // own factors. The rounding is that of times, so a factor of 255 leaves a channel unchanged.
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(spread, by), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// From pairs (left, right) of two registers: the lefts, the rights.
__attribute__((target("avx2"))) inline __m256i lefts(__m256i a, __m256i b) {
    // The shuffle works within each 128-bit lane: elements 0 and 2 of a, then 0 and 2 of b. Pixels
    // therefore come out in order only if a holds pairs 0, 1, 4, 5 and b holds pairs 2, 3, 6, 7.
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0x88));
}

__attribute__((target("avx2"))) inline __m256i rights(__m256i a, __m256i b) {
    // Elements 1 and 3 of each lane, under the same rule for the order of the pairs.
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0xdd));
}

__attribute__((target("avx2"))) inline __m256i halves(__m256i w) {
    // Needs a weight that fits the low half with the high half zero. It is copied up so that a
    // 16-bit multiply applies it to both channels of the lane.
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// Eight pixels from their four texels each (columns left, right; rows top,
// bottom) and their fractions: red and blue, then alpha and green, each
// channel in a 16-bit half; the same sums as lerp and scale, without packing
// between steps.
__attribute__((target("avx2"))) inline __m256i blend8(__m256i tl, __m256i tr, __m256i bl,
                                                      __m256i br, __m256i fx, __m256i fy, bool fade,
                                                      __m256i fadeRb, __m256i fadeAg) {
    // Weights run from 0 to 255 out of 256, so the far texel never counts in full, while a
    // fraction of 0 gives the near one 256 and returns it exactly.
    const __m256i full = _mm256_set1_epi32(256);
    const __m256i wy = halves(fy), vy = halves(_mm256_sub_epi32(full, fy));
    const __m256i wx = halves(fx), vx = halves(_mm256_sub_epi32(full, fx));
    // Columns are blended before rows are crossed. Each mix drops its fraction, so the other order
    // could change the last bit of a channel.
    const __m256i rb = mix(mix(low(tl), low(bl), wy, vy), mix(low(tr), low(br), wy, vy), wx, vx);
    const __m256i ag =
        mix(mix(high(tl), high(bl), wy, vy), mix(high(tr), high(br), wy, vy), wx, vx);
    if (fade)
        return _mm256_or_si256(fadeHalves(rb, fadeRb),
                               _mm256_slli_epi32(fadeHalves(ag, fadeAg), 8));
    return _mm256_or_si256(rb, _mm256_slli_epi32(ag, 8));
}

__attribute__((target("avx2"))) void insideAvx2(uint32_t* d, const Picture& p, int64_t u, int64_t v,
                                                int64_t du, int64_t dv, int count,
                                                const Modulation& m) {
    // Inside the picture every coordinate of the run fits 32 bits.
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane k starts at u + k * du; the lanes then move on together by eight steps at a time.
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(du))));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(int32_t(v)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(dv))));
    // Lane sums wrap at 32 bits, so the low bits of the step are enough. The coordinates stepped
    // past the last full batch are never used.
    const __m256i du8 = _mm256_set1_epi32(int32_t(du * 8)),
                  dv8 = _mm256_set1_epi32(int32_t(dv * 8));
    const __m256i stride = _mm256_set1_epi32(p.stride);
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256i fadeRb = _mm256_set1_epi32(int(m.rb)), fadeAg = _mm256_set1_epi32(int(m.ag));
    const int* base = reinterpret_cast<const int*>(p.pixels);
    const int* below = base + p.stride;
    int i = 0;
    for (; i + 8 <= count; i += 8, d += 8) {
        // Row times stride plus column, counted in texels. The lower row uses the same index from
        // `below`, one stride further on.
        const __m256i index =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, kFraction), stride),
                             _mm256_srai_epi32(uu, kFraction));
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, kFraction - 8), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, kFraction - 8), byte);
        // Each pixel's texel pairs are side by side: two 64-bit loads per
        // pixel, then sorted into left and right columns (gathers are slower).
        alignas(32) int at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        // memcpy allows a pair to start at any texel, without the alignment of a long long. The
        // left texel lands in the low half, where lefts looks for it.
        auto pair = [](const int* q) {
            long long v;
            std::memcpy(&v, q, sizeof v);
            return v;
        };
        // Pairs 0, 1, 4, 5 here and 2, 3, 6, 7 in t1, the order that lefts and rights undo. The
        // arguments of set_epi64x run from the highest element to the lowest.
        const __m256i t0 = _mm256_set_epi64x(pair(base + at[5]), pair(base + at[4]),
                                             pair(base + at[1]), pair(base + at[0]));
        const __m256i t1 = _mm256_set_epi64x(pair(base + at[7]), pair(base + at[6]),
                                             pair(base + at[3]), pair(base + at[2]));
        const __m256i b0 = _mm256_set_epi64x(pair(below + at[5]), pair(below + at[4]),
                                             pair(below + at[1]), pair(below + at[0]));
        const __m256i b1 = _mm256_set_epi64x(pair(below + at[7]), pair(below + at[6]),
                                             pair(below + at[3]), pair(below + at[2]));
        const __m256i source = blend8(lefts(t0, t1), rights(t0, t1), lefts(b0, b1), rights(b0, b1),
                                      fx, fy, m.active, fadeRb, fadeAg);
        __m256i* out = reinterpret_cast<__m256i*>(d);
        const __m256i alpha = _mm256_srli_epi32(source, 24);
        // The mask is -1 only when all 32 bytes match, that is, when all eight pixels are opaque.
        // One pixel that is not sends the batch to the blend below.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, byte)) == -1) {
            _mm256_storeu_si256(out, source);  // covered: nothing of the old shows
        } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(source, _mm256_setzero_si256())) != -1) {
            // Mixed batches need no cases per pixel: alpha 255 gives weight 0 and drops the old
            // pixel, while an empty source gives weight 255 and keeps it exactly. As long as no
            // color channel exceeds its alpha, the sum stays within each byte and a plain 32-bit
            // add carries nothing over.
            const __m256i inverse = halves(_mm256_sub_epi32(byte, alpha));
            _mm256_storeu_si256(out,
                                _mm256_add_epi32(source, scale8(_mm256_loadu_si256(out), inverse)));
        }
        uu = _mm256_add_epi32(uu, du8);
        vv = _mm256_add_epi32(vv, dv8);
    }
    // At most seven pixels are left, possibly none. d has already moved on, but u and v have not,
    // so their place is worked out again from i in 64 bits.
    insideScalar(d, p, u + du * i, v + dv * i, du, dv, count - i, m);
}

// Loads the texel at the offset and its right neighbor together; offset + 1 must therefore be a
// readable texel as well.
inline long long pairAt(const int* row, int offset) {
    long long value;
    std::memcpy(&value, row + offset, sizeof value);
    return value;
}

// a where `ifA`, b where `ifB`, nothing elsewhere or outside `within`.
__attribute__((target("avx2"))) inline __m256i take(__m256i a, __m256i ifA, __m256i b, __m256i ifB,
                                                    __m256i within) {
    // If neither condition holds, the lane becomes zero, which is how a texel off the picture is
    // expressed.
    return _mm256_and_si256(within,
                            _mm256_or_si256(_mm256_and_si256(a, ifA), _mm256_and_si256(b, ifB)));
}

// Whether the lanes of eight pixels from `u` on, stepping by `du`, keep
// their coordinates well inside 32 bits.
inline bool fitsLanes(int64_t u, int64_t du) {
    // In 16-bit fractions this is 16384 texels either way, and the step is kept under 2048 texels.
    // The lanes between the first and the last lie between their values, so testing both ends
    // covers all eight.
    constexpr int64_t kRoom = int64_t(1) << 30;
    const int64_t last = u + du * (kLanes - 1);
    return du > -kRoom / kLanes && du < kRoom / kLanes && u > -kRoom && u < kRoom &&
           last > -kRoom && last < kRoom;
}

// The texels off the picture are masked out of the loads and read as
// nothing, as sampleEdge has them; so are the lanes past `count`.
__attribute__((target("avx2"))) void anywhereAvx2(uint32_t* d, const Picture& p, int64_t u,
                                                  int64_t v, int64_t du, int64_t dv, int count,
                                                  const Modulation& m) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256i fadeRb = _mm256_set1_epi32(int(m.rb)), fadeAg = _mm256_set1_epi32(int(m.ag));
    const __m256i height = _mm256_set1_epi32(p.height);
    // The last column where a pair still fits on the picture: 8 for a width of 10. It would be
    // negative for a width of 1, which is why such pictures take the scalar path.
    const __m256i lastPair = _mm256_set1_epi32(p.width - 2),
                  lastRow = _mm256_set1_epi32(p.height - 1);
    const __m256i one = _mm256_set1_epi32(1), none = _mm256_set1_epi32(-1);
    const __m256i stride = _mm256_set1_epi32(p.stride);
    const __m256i zero = _mm256_setzero_si256();
    const int* base = reinterpret_cast<const int*>(p.pixels);
    // u and v stay in 64 bits and move on in the loop header, so a batch that leaves early by
    // continue still steps correctly.
    for (int i = 0; i < count; i += kLanes, d += kLanes, u += du * kLanes, v += dv * kLanes) {
        const int n = count - i < kLanes ? count - i : kLanes;
        // Decided anew for each batch: a run that begins far off the picture returns to the vector
        // path once its coordinates fit.
        if (p.width < 2 || !fitsLanes(u, du) || !fitsLanes(v, dv)) {
            anywhereScalar(d, p, u, v, du, dv, n, m);
            continue;
        }
        const __m256i uu =
            _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)),
                             _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(du))));
        const __m256i vv =
            _mm256_add_epi32(_mm256_set1_epi32(int32_t(v)),
                             _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(dv))));
        // The arithmetic shift rounds toward minus infinity, as the scalar code does: u = -32768
        // is -0.5, giving column -1 and fraction 128, half way to column 0.
        const __m256i xi = _mm256_srai_epi32(uu, kFraction), yi = _mm256_srai_epi32(vv, kFraction);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, kFraction - 8), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, kFraction - 8), byte);
        // Which of the two rows lie on the picture.
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), steps);
        // Comparing with -1 stands for yi >= 0, as there is only a greater-than test. Lanes past
        // the end of the run fail through `live`.
        const __m256i top = _mm256_and_si256(
            live, _mm256_and_si256(_mm256_cmpgt_epi32(yi, none), _mm256_cmpgt_epi32(height, yi)));
        // The same test for yi + 1. With a height of 10, row -1 has only its bottom texels on the
        // picture and row 9 only its top ones.
        const __m256i bottom = _mm256_and_si256(
            live, _mm256_and_si256(_mm256_cmpgt_epi32(yi, _mm256_set1_epi32(-2)),
                                   _mm256_cmpgt_epi32(_mm256_sub_epi32(height, one), yi)));
        // Texel pairs as in insideAvx2, from where the column and rows are
        // clamped onto the picture; then each texel taken from the pair's
        // left or right, or nothing, as its column falls.
        const __m256i column = _mm256_min_epi32(_mm256_max_epi32(xi, zero), lastPair);
        // Clamping keeps the loads on the picture even for lanes that are masked out afterwards,
        // since all eight pairs are read regardless.
        const __m256i row =
            _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(yi, zero), lastRow), stride);
        const __m256i rowBelow = _mm256_mullo_epi32(
            _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(yi, one), zero), lastRow), stride);
        alignas(32) int at[8], below[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(row, column));
        _mm256_store_si256(reinterpret_cast<__m256i*>(below), _mm256_add_epi32(rowBelow, column));
        const __m256i t0 = _mm256_set_epi64x(pairAt(base, at[5]), pairAt(base, at[4]),
                                             pairAt(base, at[1]), pairAt(base, at[0]));
        const __m256i t1 = _mm256_set_epi64x(pairAt(base, at[7]), pairAt(base, at[6]),
                                             pairAt(base, at[3]), pairAt(base, at[2]));
        const __m256i b0 = _mm256_set_epi64x(pairAt(base, below[5]), pairAt(base, below[4]),
                                             pairAt(base, below[1]), pairAt(base, below[0]));
        const __m256i b1 = _mm256_set_epi64x(pairAt(base, below[7]), pairAt(base, below[6]),
                                             pairAt(base, below[3]), pairAt(base, below[2]));
        // Shows how clamping moved the column. With a width of 10, columns 0 to 8 are unmoved;
        // column 9 is read from pair 8 and is `after`; column -1 is read from pair 0 and is
        // `before`. Further out none of the three holds and all four texels become zero.
        const __m256i same = _mm256_cmpeq_epi32(xi, column);
        const __m256i after = _mm256_cmpeq_epi32(xi, _mm256_add_epi32(column, one));
        const __m256i before = _mm256_cmpeq_epi32(_mm256_add_epi32(xi, one), column);
        const __m256i tl0 = lefts(t0, t1), tr0 = rights(t0, t1);
        const __m256i bl0 = lefts(b0, b1), br0 = rights(b0, b1);
        // At column 9 of 10 the wanted left texel is the right one of the loaded pair, and nothing
        // lies to its right.
        const __m256i tl = take(tl0, same, tr0, after, top);
        // At column -1 the wanted right texel is the left one of the loaded pair, and nothing lies
        // to its left.
        const __m256i tr = take(tr0, same, tl0, before, top);
        const __m256i bl = take(bl0, same, br0, after, bottom);
        const __m256i br = take(br0, same, bl0, before, bottom);
        const __m256i source = blend8(tl, tr, bl, br, fx, fy, m.active, fadeRb, fadeAg);
        // Common where a run passes beside the picture; the destination is then neither read nor
        // written.
        if (_mm256_testz_si256(source, source)) continue;  // nothing shows
        // Opaque batches have no shortcut here: their weight is 0, so the blend below simply
        // replaces the old pixels.
        const __m256i inverse = halves(_mm256_sub_epi32(byte, _mm256_srli_epi32(source, 24)));
        int* out = reinterpret_cast<int*>(d);
        if (n == kLanes) {
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                _mm256_add_epi32(source, scale8(old, inverse)));
        } else {
            // Only the first n pixels may be touched, as the row may end there. The masked load
            // gives zero in the other lanes and the masked store leaves their memory alone.
            const __m256i old = _mm256_maskload_epi32(out, live);
            _mm256_maskstore_epi32(out, live, _mm256_add_epi32(source, scale8(old, inverse)));
        }
    }
}

// Asked once and kept. The AVX2 functions are compiled for that instruction set whatever the build
// targets, so they may run only where this is true.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// GCC 12 warns about the placeholder operands inside its own AVX-512 shift
// intrinsics.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The 16-bit multiplies, adds and shifts on 512-bit registers come from avx512bw, not avx512f.
// Helpers carry the same targets so that they can be inlined into the kernel.
#define KESTREL_512 __attribute__((target("avx512f,avx512bw")))

KESTREL_512 inline __m512i low16(__m512i p) {
    return _mm512_and_si512(p, _mm512_set1_epi32(0xff00ff));
}

KESTREL_512 inline __m512i high16(__m512i p) {
    return _mm512_and_si512(_mm512_srli_epi32(p, 8), _mm512_set1_epi32(0xff00ff));
}

KESTREL_512 inline __m512i mix16(__m512i a, __m512i b, __m512i w, __m512i v) {
    // Bound by the same rule as mix: w + v must be 256 for the sum to fit 16 bits.
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(a, v), _mm512_mullo_epi16(b, w)),
                             8);
}

// Serves twice: for the modulation factors, and for the weight of the old pixels under the new
// ones.
KESTREL_512 inline __m512i fade16(__m512i spread, __m512i by) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(spread, by), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

KESTREL_512 inline __m512i halves16(__m512i w) {
    return _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
}

KESTREL_512 inline long long pairAt(const long long* row, int offset) {
    long long value;
    // The offset counts 32-bit texels although row points to 64-bit values. Without the cast back
    // to int each step would skip two texels.
    std::memcpy(&value, reinterpret_cast<const int*>(row) + offset, sizeof value);
    return value;
}

// The texel pairs of eight pixels.
KESTREL_512 inline __m512i pairs8(const long long* row, const int* at) {
    // Pairs 0 to 3 fill the lower half and 4 to 7 the upper, in plain pixel order, because the
    // permutation that follows crosses lanes, unlike the shuffle in lefts.
    return _mm512_inserti64x4(
        _mm512_castsi256_si512(_mm256_set_epi64x(pairAt(row, at[3]), pairAt(row, at[2]),
                                                 pairAt(row, at[1]), pairAt(row, at[0]))),
        _mm256_set_epi64x(pairAt(row, at[7]), pairAt(row, at[6]), pairAt(row, at[5]),
                          pairAt(row, at[4])),
        1);
}

// The same sums as insideAvx2, sixteen pixels at a time.
KESTREL_512 void insideAvx512(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du,
                              int64_t dv, int count, const Modulation& m) {
    const __m512i steps = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i uu = _mm512_add_epi32(_mm512_set1_epi32(int32_t(u)),
                                  _mm512_mullo_epi32(steps, _mm512_set1_epi32(int32_t(du))));
    __m512i vv = _mm512_add_epi32(_mm512_set1_epi32(int32_t(v)),
                                  _mm512_mullo_epi32(steps, _mm512_set1_epi32(int32_t(dv))));
    const __m512i du16 = _mm512_set1_epi32(int32_t(du * 16)),
                  dv16 = _mm512_set1_epi32(int32_t(dv * 16));
    const __m512i stride = _mm512_set1_epi32(p.stride);
    const __m512i byte = _mm512_set1_epi32(0xff), full = _mm512_set1_epi32(256);
    const __m512i fadeRb = _mm512_set1_epi32(int(m.rb)), fadeAg = _mm512_set1_epi32(int(m.ag));
    // Indices 0 to 15 select from the first register and 16 to 31 from the second. Left texels
    // stand at the even places and right ones at the odd.
    const __m512i evens =
        _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odds =
        _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const long long* base = reinterpret_cast<const long long*>(p.pixels);
    // The stride is added before the cast, while the pointer still counts texels.
    const long long* below = reinterpret_cast<const long long*>(p.pixels + p.stride);
    int i = 0;
    for (; i + 16 <= count; i += 16, d += 16) {
        const __m512i fx = _mm512_and_si512(_mm512_srli_epi32(uu, kFraction - 8), byte);
        const __m512i fy = _mm512_and_si512(_mm512_srli_epi32(vv, kFraction - 8), byte);
        // Texel pairs, eight at a time, then sorted into left and right.
        // (Gathers, and whole-row loads sorted by lane, both came out slower.)
        const __m512i index =
            _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vv, kFraction), stride),
                             _mm512_srai_epi32(uu, kFraction));
        alignas(64) int at[16];
        _mm512_store_si512(at, index);
        const __m512i t0 = pairs8(base, at), t1 = pairs8(base, at + 8);
        const __m512i b0 = pairs8(below, at), b1 = pairs8(below, at + 8);
        const __m512i tl = _mm512_permutex2var_epi32(t0, evens, t1);
        const __m512i tr = _mm512_permutex2var_epi32(t0, odds, t1);
        const __m512i bl = _mm512_permutex2var_epi32(b0, evens, b1);
        const __m512i br = _mm512_permutex2var_epi32(b0, odds, b1);
        const __m512i wy = halves16(fy), vy = halves16(_mm512_sub_epi32(full, fy));
        const __m512i wx = halves16(fx), vx = halves16(_mm512_sub_epi32(full, fx));
        const __m512i rb =
            mix16(mix16(low16(tl), low16(bl), wy, vy), mix16(low16(tr), low16(br), wy, vy), wx, vx);
        const __m512i ag = mix16(mix16(high16(tl), high16(bl), wy, vy),
                                 mix16(high16(tr), high16(br), wy, vy), wx, vx);
        __m512i source;
        if (m.active)
            source = _mm512_or_si512(fade16(rb, fadeRb), _mm512_slli_epi32(fade16(ag, fadeAg), 8));
        else
            source = _mm512_or_si512(rb, _mm512_slli_epi32(ag, 8));
        const __m512i alpha = _mm512_srli_epi32(source, 24);
        // One mask bit per pixel, so 0xffff means that all sixteen are opaque and the old row need
        // not be read.
        if (_mm512_cmpeq_epi32_mask(alpha, byte) == 0xffff) {
            _mm512_storeu_si512(d, source);
        } else if (_mm512_test_epi32_mask(source, source) != 0) {
            const __m512i inverse = halves16(_mm512_sub_epi32(byte, alpha));
            const __m512i old = _mm512_loadu_si512(d);
            // This is scale on the old pixels, done in separate halves: weight 0 removes a pixel,
            // weight 255 returns it unchanged.
            const __m512i kept = _mm512_or_si512(
                fade16(low16(old), inverse), _mm512_slli_epi32(fade16(high16(old), inverse), 8));
            _mm512_storeu_si512(d, _mm512_add_epi32(source, kept));
        }
        uu = _mm512_add_epi32(uu, du16);
        vv = _mm512_add_epi32(vv, dv16);
    }
    // Up to fifteen pixels remain. A run of 29 takes 16 here, 8 in insideAvx2 and its last 5 in
    // insideScalar.
    if (count - i >= 8)
        insideAvx2(d, p, u + du * i, v + dv * i, du, dv, count - i, m);
    else
        insideScalar(d, p, u + du * i, v + dv * i, du, dv, count - i, m);
}

// Both are required, since the kernel uses instructions from each set.
const bool kHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#pragma GCC diagnostic pop
#endif

}  // namespace

void sampleInside(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                  int count, const Modulation& m) {
#if KESTREL_RASTER_AVX2
    // A shorter run would not fill a single batch of sixteen and would only pass through to the
    // narrower kernels.
    if (kHasAvx512 && count >= 16) {
        insideAvx512(d, p, u, v, du, dv, count, m);
        return;
    }
    if (kHasAvx2 && count >= 8) {
        insideAvx2(d, p, u, v, du, dv, count, m);
        return;
    }
#endif
    insideScalar(d, p, u, v, du, dv, count, m);
}

void sampleAnywhere(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                    int count, const Modulation& m) {
#if KESTREL_RASTER_AVX2
    // No minimum length is needed, as anywhereAvx2 masks off the unused lanes: a run of 3 is one
    // partial batch.
    if (kHasAvx2) {
        anywhereAvx2(d, p, u, v, du, dv, count, m);
        return;
    }
#endif
    anywhereScalar(d, p, u, v, du, dv, count, m);
}

}  // namespace kestrel::raster
