#pragma once

// The canvas's drawing work: commands recorded in order, then carried out
// band by band (rows of the frame), on several threads for large frames.
// Bands never overlap, and every command reads only its own pictures, so the
// result is the same whatever the number of threads.

#include <pixman.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "kestrel/Ref.h"
#include "kestrel/Texture.h"

namespace kestrel::raster {

// Destination pixels, rows from the top, half open.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    Box intersect(const Box& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1,
                y1 < o.y1 ? y1 : o.y1};
    }
};

// A picture to read from: premultiplied ARGB, rows top first.
struct Picture {
    const uint32_t* pixels = nullptr;
    int stride = 0;  // in pixels
    int width = 0, height = 0;
    pixman_format_code_t format = PIXMAN_a8r8g8b8;
};

struct Command {
    enum class Kind { Clear, Blit, Sample, Fill, FillTurned };
    Kind kind = Kind::Clear;
    Box box;  // what it may touch, clipped
    Picture picture;
    // Keep the pixels alive until the command has run.
    RefPtr<Texture> texture;
    // Blit: where the picture's top left lands.
    int ox = 0, oy = 0;
    // Sample: destination (X, Y) to picture (u, v): u = ia X + ic Y + itx.
    double ia = 1, ib = 0, ic = 0, id = 1, itx = 0, ity = 0;
    // Sample: edge pixels repeat outward (upright pictures) instead of
    // fading into nothing (turned ones).
    bool pad = false;
    // Blit: the opacity. Sample: what each channel is multiplied by (tint
    // times opacity for the colours, the opacity for alpha).
    uint8_t opacity = 255;
    uint8_t factor[4] = {255, 255, 255, 255};  // r, g, b, a
    uint32_t color = 0;                        // Clear, Fill, FillTurned: premultiplied
    pixman_transform_t inverse;                // FillTurned: destination to the unit square

    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    Command(Command&& o) noexcept;
    Command& operator=(Command&& o) noexcept;
    ~Command();
};

// Carries out the commands over the frame, in order.
void execute(uint32_t* frame, int width, int height, const std::vector<Command>& commands);

// Bilinear, transformed, over what is there: the core of a turned or scaled
// sprite. Exposed for the tests of its edge cases.
void sampleOver(uint32_t* frame, int frameStride, const Box& box, const Command& command);

}  // namespace kestrel::raster
