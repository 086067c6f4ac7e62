#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Ref.h"

namespace kestrel {

class Image;

// A picture in memory: premultiplied ARGB pixels (one uint32_t per pixel,
// 0xAARRGGBB, rows top first), as the rasteriser composites them. The pixels
// never change once made. The create functions hand back an autoreleased
// texture (retain it to keep it).
class Texture : public Ref {
  public:
    // Nothing when the size is not 1..Image::kMaxSide on each side or the
    // pixels do not match it.
    static Texture* createWithPixels(int width, int height, std::vector<uint32_t> pixels,
                                     const std::string& name);
    // Nothing for an empty image.
    static Texture* createWithImage(const Image& image, const std::string& name);
    // The visible 64 x 64 stand-in for a missing or corrupt picture: a
    // magenta and black checker board.
    static Texture* createPlaceholder(const std::string& name);
    static constexpr int kPlaceholderSize = 64;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    // Every pixel fully covered; lets the rasteriser skip blending.
    bool isOpaque() const { return opaque_; }
    const uint32_t* pixels() const { return pixels_.data(); }
    // Straight RGBA, rows top first.
    Image toImage() const;

    ~Texture() override;

  private:
    Texture() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    int width_ = 0, height_ = 0;
    std::string name_;
    bool placeholder_ = false;
    bool opaque_ = false;
    std::vector<uint32_t> pixels_;
};

}  // namespace kestrel
