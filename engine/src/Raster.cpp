/*
 * Carries out a list of drawing commands, in order, on a frame of packed premultiplied ARGB
 * pixels. execute cuts a large frame into bands of 16 rows and spreads them over a thread pool;
 * runBand clips the commands to its band and hands them to pixman or, for pictures under a matrix,
 * to sampleOver. sampleOver walks a row in fixed-point steps: stretches whose four texels are
 * inside the picture go to the widest loop the processor has, the other pixels to sampleEdge. The
 * scalar and vector loops must agree to the last bit, since one row can pass through several of
 * them.
 */
#include "Raster.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESTREL_RASTER_AVX2 1
#endif

namespace kestrel::raster {

Command::Command(Command&& o) noexcept { *this = std::move(o); }

// The picture's description is copied, while the texture is handed over. A field added to Command
// has to be added here too, or it is lost whenever a command is moved.
Command& Command::operator=(Command&& o) noexcept {
    if (this == &o) return *this;
    kind = o.kind;
    box = o.box;
    picture = o.picture;
    texture = std::move(o.texture);
    ox = o.ox;
    oy = o.oy;
    ia = o.ia, ib = o.ib, ic = o.ic, id = o.id, itx = o.itx, ity = o.ity;
    pad = o.pad;
    opacity = o.opacity;
    std::copy(o.factor, o.factor + 4, factor);
    color = o.color;
    inverse = o.inverse;
    return *this;
}

Command::~Command() = default;

namespace {

// --- pixel arithmetic on packed ARGB, two channels per 32-bit lane pair ---

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    // The two weights add up to 256, so a channel's sum is at most 255 * 256 = 65280 and does not
    // spill into its neighbour 16 bits up. Equal ends come back unchanged; 0 and 255 at w = 128
    // give 32640 >> 8 = 127.
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

inline uint32_t scale(uint32_t p, uint32_t by) {  // every channel times by / 255, rounded
    // Two channels at once: 255 * 255 + 128 still fits in 16 bits. For a channel of 100 and by =
    // 128, 12928 + 50 = 12978, whose upper byte is 50, the rounded value of 50.2.
    uint32_t rb = (p & 0xff00ffu) * by + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    uint32_t ag = ((p >> 8) & 0xff00ffu) * by + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// s must be premultiplied: its channels are then at most alpha and the faded target's at most 255
// - alpha, so the plain sum cannot carry from one channel into the next. A source of zero leaves
// the target untouched.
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

Modulation modulation(const uint8_t* factor) {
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

// Down the columns first, then across: the SIMD path below computes the same
// values in the same order, so every pixel comes out the same either way.
inline uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t fx,
                         uint32_t fy) {
    return lerp(lerp(tl, bl, fy), lerp(tr, br, fy), fx);
}

// Narrows [x0, x1) to the pixels where u0 + du (X - start) lies in (lo, hi),
// with a pixel to spare on each side.
void narrow(double u0, double du, int start, double lo, double hi, int& x0, int& x1) {
    if (du == 0) {
        if (!(u0 > lo && u0 < hi)) x1 = x0;
        return;
    }
    // Where the line crosses the two limits; a negative step crosses hi first. With u0 = -10, du =
    // 0.5, lo = -1.1 and hi = 8.1 these are 17.8 and 36.2, so [0, 100) becomes [16, 38).
    double a = (lo - u0) / du, b = (hi - u0) / du;
    if (a > b) std::swap(a, b);
    const double first = std::floor(start + a) - 1, last = std::ceil(start + b) + 1;
    // Compared as doubles before the conversion, because a tiny du gives values far outside the
    // range of int. A range that misses is left empty, with x0 equal to x1.
    if (first > x0) x0 = first >= x1 ? x1 : int(first);
    if (last < x1) x1 = last <= x0 ? x0 : int(last);
}

// --- the worker threads ------------------------------------------------

class Pool {
  public:
    static Pool& shared() {
        static Pool pool;
        return pool;
    }

    std::size_t threads() const { return workers_.size() + 1; }

    // job(i) for every i in [0, count), spread over the workers and the caller.
    void run(int count, const std::function<void(int)>& job) {
        // There is one set of job fields, so callers take turns. A job must not call run itself:
        // it would wait for this lock forever.
        std::lock_guard<std::mutex> one(running_);
        // The job, its count and both counters have to be in place before generation_ changes,
        // because that change is what lets a worker read them.
        job_ = &job;
        count_ = count;
        next_.store(0);
        // Counts every worker, whether it will find work or not: run returns after all of them
        // have passed, so none can still use job or take an index meant for the next run.
        busy_.store(int(workers_.size()));
        generation_.fetch_add(1);
        // generation_ goes up before sleepers_ is read, while a worker raises sleepers_ before it
        // checks generation_, so at least one side sees the other. Taking the mutex keeps the
        // notification from falling between a worker's check and its wait.
        if (sleepers_.load() > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            wake_.notify_all();
        }
        work(job, count);
        while (busy_.load() != 0) std::this_thread::yield();
        job_ = nullptr;
    }

  private:
    // One thread per core, at most 16; KESTREL_RASTER_THREADS sets another
    // number (1: the calling thread alone).
    Pool() {
        // This may be 0 when the number of cores is unknown, and atoi gives 0 for text that is not
        // a number; the clamp turns both into 1.
        unsigned n = std::thread::hardware_concurrency();
        if (const char* forced = std::getenv("KESTREL_RASTER_THREADS"))
            n = unsigned(std::atoi(forced));
        n = std::clamp(n, 1u, 16u);
        for (unsigned i = 1; i < n; ++i) workers_.emplace_back([this] { loop(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so a worker that has just found nothing to do cannot miss the
            // wake-up.
            stop_.store(true);
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    // A shared counter deals out the indices one at a time, so a thread with cheap bands takes
    // more of them. Indices from count on are discarded.
    void work(const std::function<void(int)>& job, int count) {
        for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) job(i);
    }

    // Frames come in quick succession while a picture is being made: a
    // worker waits a little before it sleeps, since waking it costs more.
    bool awaitWork(uint64_t seen) {
        const auto start = std::chrono::steady_clock::now();
        for (int spin = 0;; ++spin) {
            if (generation_.load() != seen || stop_.load()) return !stop_.load();
            if ((spin & 63) == 63 &&
                std::chrono::steady_clock::now() - start > std::chrono::microseconds(300))
                break;
            std::this_thread::yield();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        sleepers_.fetch_add(1);
        wake_.wait(lock, [&] { return stop_.load() || generation_.load() != seen; });
        sleepers_.fetch_sub(1);
        return !stop_.load();
    }

    void loop() {
        // generation_ also starts at 0, so a worker that comes up late, after the first run has
        // begun, still sees a change and joins it.
        uint64_t seen = 0;
        while (awaitWork(seen)) {
            seen = generation_.load();
            work(*job_, count_);
            // Comes after the last use of job_, since run may return as soon as this reaches zero.
            busy_.fetch_sub(1);
        }
    }

    std::vector<std::thread> workers_;
    std::mutex running_, mutex_;
    std::condition_variable wake_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0}, busy_{0}, sleepers_{0};
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> stop_{false};
};

// --- carrying out one band ---------------------------------------------

void runBand(uint32_t* frame, int width, const Box& band, const std::vector<Command>& commands) {
    // Made when a command first needs it, then kept for the rest of the band. It covers the band's
    // rows alone, so x is the frame's but y counts from band.y0: row 20 in a band from row 16 is y
    // = 4.
    pixman_image_t* target = nullptr;
    auto bandImage = [&] {
        if (!target)
            target = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, band.y1 - band.y0,
                                              frame + std::size_t(band.y0) * width, width * 4);
        return target;
    };
    for (const Command& c : commands) {
        const Box b = c.box.intersect(band);
        if (b.empty()) continue;
        const int w = b.x1 - b.x0, h = b.y1 - b.y0, y = b.y0 - band.y0;
        switch (c.kind) {
            case Command::Kind::Clear:
                // Works on the whole frame, hence b.y0 and not y, and its stride counts 32-bit
                // words, not bytes. The colour replaces what was there, alpha included.
                pixman_fill(frame, width, 32, b.x0, b.y0, w, h, c.color);
                break;
            case Command::Kind::Fill: {
                // 257 stretches 8 bits to 16 exactly: 255 becomes 65535 and 128 becomes 32896.
                const pixman_color_t color = {uint16_t(((c.color >> 16) & 0xff) * 257),
                                              uint16_t(((c.color >> 8) & 0xff) * 257),
                                              uint16_t((c.color & 0xff) * 257),
                                              uint16_t((c.color >> 24) * 257)};
                if ((c.color >> 24) == 255) {
                    const pixman_box32_t box{b.x0, y, b.x1, y + h};
                    pixman_image_fill_boxes(PIXMAN_OP_SRC, bandImage(), &color, 1, &box);
                } else {
                    // Blending a solid colour has its own fast path.
                    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
                    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, bandImage(), 0, 0, 0,
                                             0, b.x0, y, w, h);
                    pixman_image_unref(solid);
                }
                break;
            }
            case Command::Kind::FillTurned: {
                // A picture of one pixel, seen through the inverse matrix. Frame pixels that land
                // outside it read as transparent, which leaves the turned shape.
                uint32_t dot = c.color;
                pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &dot, 4);
                pixman_image_set_transform(source, &c.inverse);
                pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
                // The source position is in frame coordinates, which the matrix takes, while the
                // target position is relative to the band.
                pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, bandImage(), b.x0, b.y0,
                                         0, 0, b.x0, y, w, h);
                pixman_image_unref(source);
                break;
            }
            case Command::Kind::Blit: {
                // Pixman's own blits: a copy for opaque pictures, SIMD blending
                // for the rest.
                pixman_image_t* source = pixman_image_create_bits(
                    c.picture.format, c.picture.width, c.picture.height,
                    const_cast<uint32_t*>(c.picture.pixels), c.picture.stride * 4);
                pixman_image_t* mask = nullptr;
                if (c.opacity != 255) {
                    // The mask's alpha scales the whole source pixel: an opacity of 128 becomes
                    // 32896 of 65535, about one half.
                    const pixman_color_t alpha = {0, 0, 0, uint16_t(c.opacity * 257)};
                    mask = pixman_image_create_solid_fill(&alpha);
                }
                // Subtracting ox and oy turns frame positions into picture positions: with oy =
                // 10, a box starting at row 16 reads from picture row 6.
                pixman_image_composite32(PIXMAN_OP_OVER, source, mask, bandImage(), b.x0 - c.ox,
                                         b.y0 - c.oy, 0, 0, b.x0, y, w, h);
                if (mask) pixman_image_unref(mask);
                pixman_image_unref(source);
                break;
            }
            case Command::Kind::Sample:
                sampleOver(frame, width, b, c);
                break;
        }
    }
    if (target) pixman_image_unref(target);
}

// Picture coordinates in 48.16 fixed point: a row steps by whole integers,
// so the plain loop and the vector loop land on the same texels.
constexpr int kFraction = 16;
constexpr double kOne = double(1 << kFraction);

// One destination pixel from the four texels around (u, v), any of which
// may lie off the picture.
inline uint32_t sampleEdge(const Picture& p, bool pad, int64_t u, int64_t v) {
    // The shift rounds down for negative values too: -0.25 is -16384, giving texel -1 and a
    // fraction of 192 / 256.
    const int64_t xi = u >> kFraction, yi = v >> kFraction;
    const uint32_t fx = uint32_t(u >> (kFraction - 8)) & 0xff;
    const uint32_t fy = uint32_t(v >> (kFraction - 8)) & 0xff;
    auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        // With pad the border texels repeat outward; without it, texels off the picture are
        // transparent, so the edge fades out.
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

// How many pixels from here on keep all four texels inside the picture
// (0 when this one does not): exact, from the fixed-point steps.
inline int64_t insideRun(int64_t u, int64_t du, int64_t limit) {
    // Inside: 0 <= u < limit.
    if (u < 0 || u >= limit) return 0;
    // Counts this pixel and the steps that stay below the limit: u = 3, du = 2 and limit = 10 give
    // (9 - 3) / 2 + 1 = 4, for 3, 5, 7 and 9. Going down, u = 7 and du = -3 give 3, for 7, 4 and
    // 1.
    if (du > 0) return (limit - 1 - u) / du + 1;
    if (du < 0) return u / -du + 1;
    return INT64_MAX;
}

// The plain form of the loop, which also finishes the pixels left over by the vector loops. The
// whole run must keep its four texels inside the picture, since nothing is checked here.
void insideScalar(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv,
                  int count, const Modulation& m) {
    const std::ptrdiff_t stride = p.stride;
    for (int i = 0; i < count; ++i, u += du, v += dv, ++d) {
        const uint32_t* t = p.pixels + (v >> kFraction) * stride + (u >> kFraction);
        uint32_t s =
            bilinear(t[0], t[1], t[stride], t[stride + 1], uint32_t(u >> (kFraction - 8)) & 0xff,
                     uint32_t(v >> (kFraction - 8)) & 0xff);
        if (m.active) s = modulate(s, m);
        over(d, s);
    }
}

#if KESTREL_RASTER_AVX2
// The arithmetic of lerp, scale and over above, eight pixels at a time;
// weights stand in both 16-bit halves of each lane.
__attribute__((target("avx2"))) inline __m256i lerp8(__m256i a, __m256i b, __m256i w, __m256i v) {
    const __m256i m = _mm256_set1_epi32(0xff00ff);
    const __m256i rb =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, m), v),
                                           _mm256_mullo_epi16(_mm256_and_si256(b, m), w)),
                          8);
    const __m256i ag = _mm256_and_si256(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(a, 8), m), v),
                         _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(b, 8), m), w)),
        _mm256_set1_epi32(int(0xff00ff00u)));
    return _mm256_or_si256(rb, ag);
}

// by must stand in both 16-bit halves of a lane, as halves makes it; otherwise the upper channel
// would be multiplied by zero. The largest sum, 65407, fits in 16 unsigned bits.
__attribute__((target("avx2"))) inline __m256i scale8(__m256i p, __m256i by) {
    const __m256i m = _mm256_set1_epi32(0xff00ff), half = _mm256_set1_epi32(0x800080);
    __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, m), by), half);
    rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
    __m256i ag = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), m), by), half);
    ag = _mm256_and_si256(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)),
                          _mm256_set1_epi32(int(0xff00ff00u)));
    return _mm256_or_si256(rb, ag);
}

inline __attribute__((target("avx2"))) __m256i low(__m256i p) {
    return _mm256_and_si256(p, _mm256_set1_epi32(0xff00ff));
}

inline __attribute__((target("avx2"))) __m256i high(__m256i p) {
    return _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xff00ff));
}

// (a v + b w) / 256 on channels already spread one per 16-bit half.
inline __attribute__((target("avx2"))) __m256i mix(__m256i a, __m256i b, __m256i w, __m256i v) {
    // The sums reach 65280, above the signed 16-bit range, so the shift has to be the logical one.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, v), _mm256_mullo_epi16(b, w)),
                             8);
}

// Spread channels times by / 255, rounded.
inline __attribute__((target("avx2"))) __m256i fadeHalves(__m256i spread, __m256i by) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(spread, by), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// From pairs (left, right) of two registers: the lefts, the rights.
__attribute__((target("avx2"))) inline __m256i lefts(__m256i a, __m256i b) {
    // The shuffle works within each 128-bit lane, taking the even elements of a and then of b.
    // insideAvx2 therefore loads pixels 0, 1, 4, 5 into one register and 2, 3, 6, 7 into the
    // other, and they come out in order.
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0x88));
}

__attribute__((target("avx2"))) inline __m256i rights(__m256i a, __m256i b) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0xdd));
}

__attribute__((target("avx2"))) inline __m256i halves(__m256i w) {
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// Call it only once the processor is known to have AVX2: the target attribute allows the
// instructions here whatever the rest is built for. As in insideScalar, the whole run has to be
// inside the picture.
__attribute__((target("avx2"))) void insideAvx2(uint32_t* d, const Picture& p, int64_t u, int64_t v,
                                                int64_t du, int64_t dv, int count,
                                                const Modulation& m) {
    // Inside the picture every coordinate of the run fits 32 bits.
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(du))));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(int32_t(v)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(dv))));
    const __m256i du8 = _mm256_set1_epi32(int32_t(du * 8)),
                  dv8 = _mm256_set1_epi32(int32_t(dv * 8));
    const __m256i stride = _mm256_set1_epi32(p.stride);
    const __m256i byte = _mm256_set1_epi32(0xff), full = _mm256_set1_epi32(256);
    const __m256i fadeRb = _mm256_set1_epi32(int(m.rb)), fadeAg = _mm256_set1_epi32(int(m.ag));
    const int* base = reinterpret_cast<const int*>(p.pixels);
    const int* below = base + p.stride;
    int i = 0;
    for (; i + 8 <= count; i += 8, d += 8) {
        const __m256i index =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, kFraction), stride),
                             _mm256_srai_epi32(uu, kFraction));
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, kFraction - 8), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, kFraction - 8), byte);
        // Each pixel's texel pairs are side by side: two 64-bit loads per
        // pixel, then sorted into left and right columns (gathers are slower).
        alignas(32) int at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        // memcpy reads two neighbouring texels from an address that need not be aligned to 8
        // bytes; the left one ends up in the low half.
        auto pair = [](const int* q) {
            long long v;
            std::memcpy(&v, q, sizeof v);
            return v;
        };
        const __m256i t0 = _mm256_set_epi64x(pair(base + at[5]), pair(base + at[4]),
                                             pair(base + at[1]), pair(base + at[0]));
        const __m256i t1 = _mm256_set_epi64x(pair(base + at[7]), pair(base + at[6]),
                                             pair(base + at[3]), pair(base + at[2]));
        const __m256i b0 = _mm256_set_epi64x(pair(below + at[5]), pair(below + at[4]),
                                             pair(below + at[1]), pair(below + at[0]));
        const __m256i b1 = _mm256_set_epi64x(pair(below + at[7]), pair(below + at[6]),
                                             pair(below + at[3]), pair(below + at[2]));
        const __m256i tl = lefts(t0, t1), tr = rights(t0, t1);
        const __m256i bl = lefts(b0, b1), br = rights(b0, b1);
        const __m256i wy = halves(fy), vy = halves(_mm256_sub_epi32(full, fy));
        const __m256i wx = halves(fx), vx = halves(_mm256_sub_epi32(full, fx));
        // Red and blue, then alpha and green, each channel in a 16-bit half:
        // the same sums as lerp and scale, without packing between steps.
        const __m256i rb =
            mix(mix(low(tl), low(bl), wy, vy), mix(low(tr), low(br), wy, vy), wx, vx);
        const __m256i ag =
            mix(mix(high(tl), high(bl), wy, vy), mix(high(tr), high(br), wy, vy), wx, vx);
        __m256i source;
        if (m.active)
            source = _mm256_or_si256(fadeHalves(rb, fadeRb),
                                     _mm256_slli_epi32(fadeHalves(ag, fadeAg), 8));
        else
            source = _mm256_or_si256(rb, _mm256_slli_epi32(ag, 8));
        __m256i* out = reinterpret_cast<__m256i*>(d);
        const __m256i alpha = _mm256_srli_epi32(source, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, byte)) == -1) {
            _mm256_storeu_si256(out, source);  // covered: nothing of the old shows
        } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(source, _mm256_setzero_si256())) != -1) {
            // A mixed block still matches over pixel by pixel: an opaque pixel keeps 0 / 255 of
            // the old value and an empty one 255 / 255, which is exact. A block of zeros is not
            // written at all.
            const __m256i inverse = halves(_mm256_sub_epi32(byte, alpha));
            _mm256_storeu_si256(out,
                                _mm256_add_epi32(source, scale8(_mm256_loadu_si256(out), inverse)));
        }
        uu = _mm256_add_epi32(uu, du8);
        vv = _mm256_add_epi32(vv, dv8);
    }
    // At most seven pixels remain. d has already moved on, but u and v still hold the start of the
    // run, so they are advanced by i steps.
    insideScalar(d, p, u + du * i, v + dv * i, du, dv, count - i, m);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// GCC 12 warns about the placeholder operands inside its own AVX-512 shift
// intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define KESTREL_512 __attribute__((target("avx512f,avx512bw")))

KESTREL_512 inline __m512i low16(__m512i p) {
    return _mm512_and_si512(p, _mm512_set1_epi32(0xff00ff));
}

KESTREL_512 inline __m512i high16(__m512i p) {
    return _mm512_and_si512(_mm512_srli_epi32(p, 8), _mm512_set1_epi32(0xff00ff));
}

KESTREL_512 inline __m512i mix16(__m512i a, __m512i b, __m512i w, __m512i v) {
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(a, v), _mm512_mullo_epi16(b, w)),
                             8);
}

KESTREL_512 inline __m512i fade16(__m512i spread, __m512i by) {
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(spread, by), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

KESTREL_512 inline __m512i halves16(__m512i w) {
    return _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
}

KESTREL_512 inline long long pairAt(const long long* row, int offset) {
    long long value;
    // The offset counts 32-bit texels although row points to 64-bit values, so the pointer is cast
    // back first; adding the offset to row would step twice as far.
    std::memcpy(&value, reinterpret_cast<const int*>(row) + offset, sizeof value);
    return value;
}

// The texel pairs of eight pixels.
KESTREL_512 inline __m512i pairs8(const long long* row, const int* at) {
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
    // Indices from 16 up refer to the second register of the permutation. The even elements of the
    // two are the left texels, the odd ones the right.
    const __m512i evens =
        _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odds =
        _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const long long* base = reinterpret_cast<const long long*>(p.pixels);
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
        if (_mm512_cmpeq_epi32_mask(alpha, byte) == 0xffff) {
            _mm512_storeu_si512(d, source);
        } else if (_mm512_test_epi32_mask(source, source) != 0) {
            const __m512i inverse = halves16(_mm512_sub_epi32(byte, alpha));
            const __m512i old = _mm512_loadu_si512(d);
            const __m512i kept = _mm512_or_si512(
                fade16(low16(old), inverse), _mm512_slli_epi32(fade16(high16(old), inverse), 8));
            _mm512_storeu_si512(d, _mm512_add_epi32(source, kept));
        }
        uu = _mm512_add_epi32(uu, du16);
        vv = _mm512_add_epi32(vv, dv16);
    }
    // Up to 15 pixels remain, and insideAvx2 passes on what does not fill a block: a run of 29 is
    // done as 16 + 8 + 5. Processors with AVX-512 have AVX2 as well.
    if (count - i >= 8)
        insideAvx2(d, p, u + du * i, v + dv * i, du, dv, count - i, m);
    else
        insideScalar(d, p, u + du * i, v + dv * i, du, dv, count - i, m);
}

const bool kHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#pragma GCC diagnostic pop
#endif

// Picks the widest loop that can fill at least one block. The pixels do not depend on the choice,
// so a run may be split anywhere.
void inside(uint32_t* d, const Picture& p, int64_t u, int64_t v, int64_t du, int64_t dv, int count,
            const Modulation& m) {
#if KESTREL_RASTER_AVX2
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

}  // namespace

// Draws the box, which must lie within the frame, by mapping its pixels back into the picture: ia
// and ib are the picture's step per column, ic and id the step per row.
void sampleOver(uint32_t* frame, int frameStride, const Box& box, const Command& c) {
    const Picture& p = c.picture;
    const int w = p.width, h = p.height;
    if (w <= 0 || h <= 0) return;
    // Rounding is off by at most half of 1 / 65536 texel per column, which adds up to about 0.08
    // texel over 10000 columns.
    const int64_t du = std::llround(c.ia * kOne), dv = std::llround(c.ib * kOne);
    // The four texels of a pixel are all inside while 0 <= u < w - 1 (and
    // the same for v), texel coordinates counted from the first centre.
    const int64_t uLimit = int64_t(w - 1) << kFraction, vLimit = int64_t(h - 1) << kFraction;
    const Modulation m = modulation(c.factor);
    for (int Y = box.y0; Y < box.y1; ++Y) {
        // Positions relative to texel centres, for the pixel centres of the
        // row. A pixel's coordinates depend on where it is and nothing else
        // (not on the clip), so they step from the row's first column.
        const double cy = Y + 0.5;
        // The picture position for the centre of column 0. The last 0.5 moves the origin to the
        // centre of the first texel: for a picture drawn unscaled at the frame's corner, u0 is 0
        // in column 0, which gets texel 0 unmixed.
        const double u0 = c.ia * 0.5 + c.ic * cy + c.itx - 0.5;
        const double v0 = c.ib * 0.5 + c.id * cy + c.ity - 0.5;
        int x0 = box.x0, x1 = box.x1;
        if (!c.pad) {
            // Only where some of the four texels lie inside the picture,
            // with room for the fixed point's drift along a row.
            constexpr double kDrift = 0.1;
            // At -1 and below or w and above, no column of texels is inside. A range slightly too
            // wide does no harm, as sampleEdge gives transparent pixels there.
            narrow(u0, c.ia, 0, -1 - kDrift, w + kDrift, x0, x1);
            narrow(v0, c.ib, 0, -1 - kDrift, h + kDrift, x0, x1);
            if (x0 >= x1) continue;
        }
        // Built from the rounded start and whole steps; rounding the position at x0 afresh would
        // make the result depend on where the clip begins.
        int64_t u = std::llround(u0 * kOne) + du * x0;
        int64_t v = std::llround(v0 * kOne) + dv * x0;
        uint32_t* d = frame + std::ptrdiff_t(Y) * frameStride;
        for (int X = x0; X < x1;) {
            // The longest stretch that is inside in both directions and within the row. A picture
            // one texel wide or high has a limit of 0, so it goes through sampleEdge entirely.
            const int64_t run =
                std::min({insideRun(u, du, uLimit), insideRun(v, dv, vLimit), int64_t(x1 - X)});
            if (run > 0) {
                inside(d + X, p, u, v, du, dv, int(run), m);
                X += int(run);
                u += du * run;
                v += dv * run;
                continue;
            }
            // Near the border one pixel is drawn, then the stretch is measured again, since the
            // next pixel may be inside.
            uint32_t s = sampleEdge(p, c.pad, u, v);
            if (m.active) s = modulate(s, m);
            over(d + X, s);
            ++X;
            u += du;
            v += dv;
        }
    }
}

void execute(uint32_t* frame, int width, int height, const std::vector<Command>& commands) {
    if (commands.empty()) return;
    long long work = 0;
    for (const Command& c : commands) work += c.box.area();
    // Threads pay off for a frame's worth of pixels, not for a few sprites.
    constexpr int kBandRows = 16;
    constexpr long long kParallelWork = 1 << 18;
    Pool* pool = nullptr;
    if (work >= kParallelWork && height >= 2 * kBandRows) {
        // The pool is created here, at the first large frame, so smaller work starts no threads.
        pool = &Pool::shared();
        if (pool->threads() < 2) pool = nullptr;
    }
    if (!pool) {
        runBand(frame, width, Box{0, 0, width, height}, commands);
        return;
    }
    // Rounded up: 100 rows give 7 bands, the last with rows 96 to 99.
    const int bands = (height + kBandRows - 1) / kBandRows;
    // Bands share no rows, so the threads write to separate parts of the frame without locks, and
    // command order is kept within a band.
    pool->run(bands, [&](int i) {
        const Box band{0, i * kBandRows, width, std::min(height, (i + 1) * kBandRows)};
        runBand(frame, width, band, commands);
    });
}

}  // namespace kestrel::raster
