/*
 * Builds textures from raw pixels, a decoded image or a generated checkerboard, and turns them
 * back into images. The other two factories hand their pixels to createWithPixels, which checks
 * the size and records whether the picture is opaque. Texture pixels are premultiplied 32-bit
 * values with alpha in the top byte, while Image holds four separate bytes per pixel.
 */
#include "kestrel/Texture.h"

#include <utility>

#include "PixelMath.h"
#include "kestrel/Image.h"

namespace kestrel {

Texture* Texture::createWithPixels(int width, int height, std::vector<uint32_t> pixels,
                                   const std::string& name) {
    // The sides are widened before multiplying, so the product is not computed in int. A 2 by 3
    // texture needs exactly 6 pixels.
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        pixels.size() != std::size_t(width) * std::size_t(height))
        return nullptr;
    return createAutoreleased<Texture>([&](Texture& texture) {
        texture.width_ = width;
        texture.height_ = height;
        texture.name_ = name;
        bool opaque = true;
        for (uint32_t p : pixels) {
            if ((p >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
        texture.opaque_ = opaque;
        // Moved only after the alpha scan, which still reads the vector.
        texture.pixels_ = std::move(pixels);
        return true;
    });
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
    // Taken after resize, which sets the buffer this pointer walks.
    uint8_t* d = image.rgba().data();
    for (uint32_t p : pixels_) {
        pixel::unpremultiply(p, d);
        d += 4;
    }
    return image;
}

Texture::~Texture() = default;

}  // namespace kestrel
