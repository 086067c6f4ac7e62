#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/Color.h"
#include "kestrel/Geometry.h"

namespace kestrel {

class Image;
class Texture;

// An RGBA frame drawn by the software rasteriser. Transforms handed in map a
// node's space to canvas pixels with the origin at the bottom left, y up.
// Drawing is recorded and carried out when the pixels are read (pixels(),
// toImage(), toTexture(), savePng()), a large frame on several threads; the
// canvas keeps the textures it was handed until then. The pixels are the
// same whatever the clip, the frame size or the number of threads.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Sizes are kept within 1..Image::kMaxSide.
    int width() const;
    int height() const;
    // Every pixel, whatever the clip.
    void clear(const Color4& color);

    // Draws the source rectangle (texture pixels, origin top left; rounded
    // to whole pixels) of the texture so that it covers (0, 0, source width,
    // source height) of the node's space, y up; flips mirror the picture
    // within that rectangle. Bilinear filtering; the tint multiplies the
    // picture's colour and the opacity its coverage. Upright, the pixels
    // whose centres lie inside are covered and the edges stay crisp; turned,
    // the edges are softened over a pixel. A transform that flattens the
    // rectangle draws nothing.
    void drawTexture(const Texture& texture, const Rect& source, const AffineTransform& toCanvas,
                     uint8_t opacity, const Color3& tint, bool flipX = false, bool flipY = false);
    // The same, stretched over the rectangle of the node's space.
    void drawTextureInRect(const Texture& texture, const Rect& source, const Rect& target,
                           const AffineTransform& toCanvas, uint8_t opacity, const Color3& tint);
    // A colour layer: straight colour, its alpha the coverage. Pixels whose
    // centres lie inside the transformed rectangle are filled.
    void fillRect(const Rect& rect, const AffineTransform& toCanvas, const Color4& color);

    // Clips later drawing to the rectangle (canvas pixels, origin bottom
    // left), intersected with the clip already in force; edges round to
    // whole pixels. popClip without a pushClip does nothing.
    void pushClip(const Rect& canvasRect);
    void popClip();

    // Premultiplied ARGB, rows top first.
    const uint32_t* pixels() const;
    // Straight RGBA, rows top first.
    Image toImage() const;
    // A texture holding a copy of the frame (autoreleased).
    Texture* toTexture(const std::string& name) const;
    // Straight RGBA with alpha; false, with the reason in *error when given,
    // when the file could not be written.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel
