#include "Raster.h"

#include <algorithm>
#include <cmath>

#include "RasterPool.h"
#include "SampleKernels.h"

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

// The row's pixels X where lo <= base + step X < hi: the ends are guessed in
// floating point, then settled exactly on the integers.
struct Line {
    int64_t base = 0, step = 0;
    double inverse = 0;  // 1 / step

    void keep(int64_t lo, int64_t hi, int& x0, int& x1) const {
        if (x0 >= x1) return;
        if (step == 0) {
            if (base < lo || base >= hi) x1 = x0;
            return;
        }
        const int from = x0, to = x1;
        // The first X from which `past` holds, `past` false then true.
        auto first = [&](int64_t bound, auto past) {
            int X =
                int(std::clamp((double(bound) - double(base)) * inverse, double(from), double(to)));
            while (X > from && past(X - 1)) --X;
            while (X < to && !past(X)) ++X;
            return X;
        };
        auto at = [&](int X) { return base + step * X; };
        int start, end;
        if (step > 0) {
            start = first(lo, [&](int X) { return at(X) >= lo; });
            end = first(hi, [&](int X) { return at(X) >= hi; });
        } else {
            start = first(hi, [&](int X) { return at(X) < hi; });
            end = first(lo, [&](int X) { return at(X) < lo; });
        }
        x0 = std::max(x0, start);
        x1 = std::max(x0, std::min(x1, end));
    }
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

constexpr double kOne = double(1 << kFraction);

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

}  // namespace

void sampleOver(uint32_t* frame, int frameStride, const Box& box, const Command& c) {
    const Picture& p = c.picture;
    const int w = p.width, h = p.height;
    if (w <= 0 || h <= 0) return;
    const int64_t du = std::llround(c.ia * kOne), dv = std::llround(c.ib * kOne);
    // The four texels of a pixel are all inside while 0 <= u < w - 1 (and
    // the same for v), texel coordinates counted from the first centre.
    const int64_t uLimit = int64_t(w - 1) << kFraction, vLimit = int64_t(h - 1) << kFraction;
    const Modulation m = modulation(c.factor);
    const double inverseU = du ? 1.0 / double(du) : 0, inverseV = dv ? 1.0 / double(dv) : 0;
    for (int Y = box.y0; Y < box.y1; ++Y) {
        // Positions relative to texel centres, for the pixel centres of the
        // row. A pixel's coordinates depend on where it is and nothing else
        // (not on the clip), so they step from the row's first column.
        const double cy = Y + 0.5;
        const double u0 = c.ia * 0.5 + c.ic * cy + c.itx - 0.5;
        const double v0 = c.ib * 0.5 + c.id * cy + c.ity - 0.5;
        const Line lu{std::llround(u0 * kOne), du, inverseU};
        const Line lv{std::llround(v0 * kOne), dv, inverseV};
        uint32_t* d = frame + std::ptrdiff_t(Y) * frameStride;
        if (!c.pad) {
            // Only the pixels with a texel on the picture show anything:
            // -1 <= u >> kFraction < w, the same for v. Within them, the run
            // whose four texels are all on it, taken whole vectors at a time,
            // the rest (its edges) with the texels off the picture masked out.
            int x0 = box.x0, x1 = box.x1;
            lu.keep(-(int64_t(1) << kFraction), int64_t(w) << kFraction, x0, x1);
            lv.keep(-(int64_t(1) << kFraction), int64_t(h) << kFraction, x0, x1);
            if (x0 >= x1) continue;
            int i0 = x0, i1 = x1;
            lu.keep(0, uLimit, i0, i1);
            lv.keep(0, vLimit, i0, i1);
            if (i0 < i1) {
                i0 = std::min(x0 + (i0 - x0 + kLanes - 1) / kLanes * kLanes, i1);
                i1 = i0 + (i1 - i0) / kLanes * kLanes;
            } else {
                i0 = i1 = x1;
            }
            auto anywhere = [&](int from, int to) {
                if (from < to)
                    sampleAnywhere(d + from, p, lu.base + du * from, lv.base + dv * from, du, dv,
                                   to - from, m);
            };
            anywhere(x0, i0);
            if (i0 < i1)
                sampleInside(d + i0, p, lu.base + du * i0, lv.base + dv * i0, du, dv, i1 - i0, m);
            anywhere(i1, x1);
            continue;
        }
        const int x0 = box.x0, x1 = box.x1;
        int64_t u = lu.base + du * x0;
        int64_t v = lv.base + dv * x0;
        for (int X = x0; X < x1;) {
            const int64_t run =
                std::min({insideRun(u, du, uLimit), insideRun(v, dv, vLimit), int64_t(x1 - X)});
            if (run > 0) {
                sampleInside(d + X, p, u, v, du, dv, int(run), m);
                X += int(run);
                u += du * run;
                v += dv * run;
                continue;
            }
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
    RasterPool* pool = nullptr;
    if (work >= kParallelWork && height >= 2 * kBandRows) {
        pool = &RasterPool::shared();
        if (pool->threads() < 2) pool = nullptr;
    }
    if (!pool) {
        runBand(frame, width, Box{0, 0, width, height}, commands);
        return;
    }
    const int bands = (height + kBandRows - 1) / kBandRows;
    pool->run(bands, [&](int i) {
        const Box band{0, i * kBandRows, width, std::min(height, (i + 1) * kBandRows)};
        runBand(frame, width, band, commands);
    });
}

}  // namespace kestrel::raster