/*
 * Measures how long the canvas takes to draw a full frame and expresses it as a multiple of a
 * plain memory copy of the same size, which makes results from different machines easier to
 * compare. A local Scene builds its textures and a list of 40 sprites from fixed seeds, so each
 * run draws the same picture. The frame benchmark draws it once untimed, then keeps the quickest
 * timed frame and divides that by the quickest copy, measured after its loop. The copy also has a
 * benchmark of its own.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "kestrel/AutoreleasePool.h"
#include "kestrel/Canvas.h"
#include "kestrel/Ref.h"
#include "kestrel/Texture.h"

using namespace kestrel;

namespace {

constexpr int kWidth = 768, kHeight = 1024;
// Four bytes a pixel: 768 * 1024 * 4 = 3,145,728. The cast comes first so that the product is
// computed in size_t.
constexpr std::size_t kFrameBytes = std::size_t(kWidth) * kHeight * 4;

// A picture with some structure: opaque backgrounds, or a soft-edged blob
// with transparent corners like most game sprites.
RefPtr<Texture> makeTexture(int w, int h, bool opaque, uint32_t seed) {
    std::vector<uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red grows to the right and green downwards, while blue is one value per texture:
            // seed 3 gives 111.
            const uint32_t r = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h),
                           b = (seed * 37) & 0xff;
            uint32_t a = 255;
            if (!opaque) {
                const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
                // Distance from the centre, scaled so that the middle of each edge lies at about 1
                // and the corners beyond it. Alpha is full up to 0.8 and falls to 0 at 1: a
                // distance of 0.9 gives 127.
                const double d = std::sqrt(dx * dx + dy * dy) * 2;
                a = d >= 1 ? 0 : d > 0.8 ? uint32_t((1 - d) / 0.2 * 255) : 255;
            }
            // Colours are stored already multiplied by alpha, with alpha in the top byte: red 200
            // at alpha 127 becomes 99.
            pixels[std::size_t(y) * w + x] =
                a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
        }
    }
    return RefPtr<Texture>(Texture::createWithPixels(w, h, std::move(pixels), "bench"));
}

struct Sprite {
    // Borrowed from the scene's texture list, which has to outlive the sprite.
    Texture* texture;
    AffineTransform transform;
    uint8_t opacity;
    Color3 tint;
    bool flipX;
};

struct Scene {
    std::vector<RefPtr<Texture>> textures;
    std::vector<Sprite> sprites;

    Scene() {
        textures = {makeTexture(kWidth, kHeight, true, 1), makeTexture(kWidth, kHeight, false, 2),
                    makeTexture(256, 256, false, 3),       makeTexture(128, 96, false, 4),
                    makeTexture(64, 64, false, 5),         makeTexture(200, 300, true, 6)};
        // The list above already holds its own references, so the textures survive the drain.
        AutoreleasePool::drain();
        // The rightmost factor acts first: the texture's middle moves to the origin, is scaled and
        // turned there, and then goes to (x, y). In another order it would turn about a corner.
        auto place = [](float x, float y, float w, float h, float degrees, float sx, float sy) {
            // Anchor in the middle, like a sprite's default.
            return AffineTransform::translation(x, y) *
                   AffineTransform::rotationClockwise(degrees) * AffineTransform::scaling(sx, sy) *
                   AffineTransform::translation(-w / 2, -h / 2);
        };
        // Three full-screen layers, turned and scaled, see-through.
        sprites.push_back({textures[0].get(), place(384, 512, kWidth, kHeight, 3, 1.08f, 1.08f),
                           230, Color3::white(), false});
        sprites.push_back({textures[1].get(), place(384, 512, kWidth, kHeight, -4, 1.1f, 1.1f), 180,
                           Color3::white(), false});
        sprites.push_back({textures[0].get(), place(380, 500, kWidth, kHeight, 8, 1.15f, 1.12f), 90,
                           Color3(255, 230, 200), false});
        uint32_t seed = 7;
        auto next = [&seed](int range) {
            // Unsigned arithmetic wraps, so the sequence is the same everywhere. The low 8 bits
            // are dropped because they repeat soonest in a generator of this kind.
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(range));
        };
        // With the three layers above this makes 40. Each sprite draws on the shared sequence, so
        // an extra call to next changes all the sprites after it.
        for (int i = 0; i < 37; ++i) {
            // Cycles through textures 2 to 5, leaving the two full-screen ones to the layers.
            Texture* t = textures[2 + std::size_t(i % 4)].get();
            const float w = float(t->pixelWidth()), h = float(t->pixelHeight());
            const float x = float(next(kWidth)), y = float(next(kHeight));
            // Rounding the corner down puts the sprite on whole pixels; the cases that scale or
            // turn replace this transform, the others keep it.
            Sprite s{t, AffineTransform::translation(std::floor(x - w / 2), std::floor(y - h / 2)),
                     255, Color3::white(), false};
            switch (i % 6) {
                case 0:  // placed on whole pixels
                    break;
                case 1:  // a scale animation
                    s.transform = place(x, y, w, h, 0, 1.2f, 1.2f);
                    break;
                case 2:  // turned
                    s.transform = place(x, y, w, h, float(next(360)), 1, 1);
                    break;
                case 3:  // fading
                    // Gives 60 to 209, so never fully clear or fully opaque.
                    s.opacity = uint8_t(60 + next(150));
                    break;
                case 4:  // tinted and mirrored
                    s.tint = Color3(200, 120, 90);
                    s.flipX = true;
                    break;
                case 5:  // turned, scaled and fading
                    s.transform = place(x, y, w, h, float(next(360)), 0.8f, 0.9f);
                    s.opacity = 200;
                    break;
            }
            sprites.push_back(s);
        }
    }

    void draw(Canvas& canvas) const {
        canvas.clear(Color4(0, 0, 0, 255));
        // List order is drawing order, so the small sprites land on top of the three layers.
        for (const Sprite& s : sprites)
            canvas.drawTexture(
                *s.texture,
                Rect(0, 0, float(s.texture->pixelWidth()), float(s.texture->pixelHeight())),
                s.transform, s.opacity, s.tint, s.flipX);
    }
};

// The quickest of many copies: the machine's best, as for the frame below,
// so that other load on the machine sways the ratio least.
double secondsPerCopy() {
    // Filling both buffers touches their memory before the clock starts, so the first copy isn't
    // charged for it.
    std::vector<uint8_t> from(kFrameBytes, 1), to(kFrameBytes, 2);
    double best = 1e9;
    for (int i = 0; i < 300; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), kFrameBytes);
        // Without these two barriers the compiler could remove a copy whose result nobody reads.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_FrameCopy(benchmark::State& state) {
    std::vector<uint8_t> from(kFrameBytes, 1), to(kFrameBytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);

// 40 sprites on a 768 x 1024 frame. "copies" is the quickest frame in frame
// copies (the quickest copy measured in the same run), "best_ms" that frame.
void BM_CanvasFrame(benchmark::State& state) {
    Scene scene;
    Canvas canvas(kWidth, kHeight);
    scene.draw(canvas);  // tinted copies and pixman images made once
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.draw(canvas);
        benchmark::DoNotOptimize(canvas.pixels());
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["best_ms"] = best * 1e3;
    // A quickest frame of 6 ms against a quickest copy of 0.5 ms would give 12.
    state.counters["copies"] = best / secondsPerCopy();
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

}  // namespace
