#include "kestrel/Texture.h"

#include <pixman.h>

#include <cstdlib>
#include <utility>

#include "PixelMath.h"
#include "kestrel/Image.h"

namespace kestrel {

// Tinted copies are kept for the most recent tints: a few colours of hair
// strands share one texture, and recolouring them every frame would cost a
// pass over the pixels per draw. A copy's pixels belong to its pixman image,
// so that a drawing still pending keeps them after the copy is dropped here.
struct Texture::Raster {
    struct Tinted {
        Color3 tint;
        pixman_image_t* image = nullptr;
        uint64_t lastUse = 0;
    };
    static constexpr std::size_t kMaxTints = 8;
    pixman_image_t* image = nullptr;
    std::vector<Tinted> tinted;
    uint64_t clock = 0;

    ~Raster() {
        if (image) pixman_image_unref(image);
        for (Tinted& t : tinted) pixman_image_unref(t.image);
    }
};

namespace {
pixman_image_t* wrap(int width, int height, uint32_t* pixels, bool opaque) {
    // Opaque pictures say so in their format, which lets pixman copy instead
    // of blending where the picture covers the target.
    return pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height,
                                    pixels, width * 4);
}

void freePixels(pixman_image_t*, void* pixels) { std::free(pixels); }

Texture* finish(Texture* texture) {
    texture->autorelease();
    return texture;
}
}  // namespace

Texture* Texture::createWithPixels(int width, int height, std::vector<uint32_t> pixels,
                                   const std::string& name) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        pixels.size() != std::size_t(width) * std::size_t(height))
        return nullptr;
    auto* texture = new Texture();
    texture->width_ = width;
    texture->height_ = height;
    texture->name_ = name;
    bool opaque = true;
    for (uint32_t p : pixels) {
        if ((p >> 24) != 0xff) {
            opaque = false;
            break;
        }
    }
    texture->opaque_ = opaque;
    texture->pixels_ = std::move(pixels);
    return finish(texture);
}

Texture* Texture::createWithImage(const Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    const std::size_t count = std::size_t(image.width()) * std::size_t(image.height());
    if (image.rgba().size() != count * 4) return nullptr;
    std::vector<uint32_t> pixels(count);
    const uint8_t* s = image.rgba().data();
    for (std::size_t i = 0; i < count; ++i, s += 4)
        pixels[i] = pixel::premultiply(s[0], s[1], s[2], s[3]);
    return createWithPixels(image.width(), image.height(), std::move(pixels), name);
}

Texture* Texture::createPlaceholder(const std::string& name) {
    constexpr int n = kPlaceholderSize, square = 8;
    std::vector<uint32_t> pixels(std::size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            pixels[std::size_t(y) * n + x] =
                ((x / square + y / square) % 2 == 0) ? 0xffff00ffu : 0xff000000u;
    Texture* texture = createWithPixels(n, n, std::move(pixels), name);
    texture->placeholder_ = true;
    return texture;
}

Image Texture::toImage() const {
    Image image;
    image.resize(width_, height_);
    uint8_t* d = image.rgba().data();
    for (uint32_t p : pixels_) {
        pixel::unpremultiply(p, d);
        d += 4;
    }
    return image;
}

void* Texture::rasterImage(const Color3& tint) const {
    if (!raster_) raster_ = new Raster();
    Raster& r = *raster_;
    if (tint == Color3::white()) {
        if (!r.image)
            r.image = wrap(width_, height_, const_cast<uint32_t*>(pixels_.data()), opaque_);
        return r.image;
    }
    ++r.clock;
    for (Raster::Tinted& t : r.tinted) {
        if (t.tint == tint) {
            t.lastUse = r.clock;
            return t.image;
        }
    }
    Raster::Tinted* slot = nullptr;
    if (r.tinted.size() < Raster::kMaxTints) {
        slot = &r.tinted.emplace_back();
    } else {
        slot = &r.tinted.front();
        for (Raster::Tinted& t : r.tinted)
            if (t.lastUse < slot->lastUse) slot = &t;
        pixman_image_unref(slot->image);
    }
    slot->tint = tint;
    slot->lastUse = r.clock;
    auto* tinted = static_cast<uint32_t*>(std::malloc(pixels_.size() * sizeof(uint32_t)));
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const uint32_t p = pixels_[i];
        tinted[i] = (p & 0xff000000u) | pixel::mul255((p >> 16) & 0xff, tint.r) << 16 |
                    pixel::mul255((p >> 8) & 0xff, tint.g) << 8 | pixel::mul255(p & 0xff, tint.b);
    }
    slot->image = wrap(width_, height_, tinted, opaque_);
    pixman_image_set_destroy_function(slot->image, freePixels, tinted);
    return slot->image;
}

Texture::~Texture() { delete raster_; }

}  // namespace kestrel
