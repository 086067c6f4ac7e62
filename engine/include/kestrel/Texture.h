#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Ref.h"

namespace kestrel {

class Image;

// A picture in memory: premultiplied ARGB pixels (one uint32_t per pixel,
// 0xAARRGGBB, rows top first), as the rasteriser composites them.
class Texture : public Ref {
public:
    // Nothing when the pixels do not match the size.
    static Texture* createWithPixels(int width, int height, std::vector<uint32_t> pixels,
                                     const std::string& name);
    static Texture* createWithImage(const Image& image, const std::string& name);
    // The visible 64 x 64 stand-in for a missing or corrupt picture.
    static Texture* createPlaceholder(const std::string& name);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    const uint32_t* pixels() const { return pixels_.data(); }
    // The rasteriser's own handle on these pixels (made on first use).
    void* rasterImage() const;

    ~Texture() override;

private:
    Texture() = default;
    int width_ = 0, height_ = 0;
    std::string name_;
    bool placeholder_ = false;
    std::vector<uint32_t> pixels_;
    mutable void* raster_ = nullptr;
};

}  // namespace kestrel
