#include "kestrel/Canvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "PixelMath.h"
#include "kestrel/Image.h"
#include "kestrel/Texture.h"

namespace kestrel {
namespace {

// A box of destination pixels, rows from the top, half open.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Source pixels (u, v: origin top left) to destination pixels, in doubles so
// that the inverse handed to pixman loses nothing on the way.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // X = a u + c v + tx, Y = b u + d v + ty
    Matrix then(const Matrix& o) const {                // o after this
        return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
    bool finite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
};

bool nearInteger(double v) { return std::fabs(v - std::nearbyint(v)) < 1e-4; }

int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // NaN too
    if (v > hi) return hi;
    return int(v);
}

pixman_color_t solidColor(uint32_t premultipliedArgb) {
    auto widen = [](uint32_t c) { return uint16_t((c & 0xff) * 257); };
    return {widen(premultipliedArgb >> 16), widen(premultipliedArgb >> 8), widen(premultipliedArgb),
            widen(premultipliedArgb >> 24)};
}

}  // namespace

struct Canvas::Impl {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    pixman_image_t* target = nullptr;
    std::vector<Box> clips;
    pixman_image_t* opacityMasks[256] = {};

    ~Impl() {
        if (target) pixman_image_unref(target);
        for (pixman_image_t* m : opacityMasks)
            if (m) pixman_image_unref(m);
    }

    Box clip() const { return clips.empty() ? Box{0, 0, width, height} : clips.back(); }

    pixman_image_t* opacityMask(uint8_t opacity) {
        if (opacity == 255) return nullptr;
        pixman_image_t*& mask = opacityMasks[opacity];
        if (!mask) {
            const pixman_color_t color = solidColor(uint32_t(opacity) << 24);
            mask = pixman_image_create_solid_fill(&color);
        }
        return mask;
    }

    // Node space (y up) to destination pixels (rows down).
    Matrix toRows(const AffineTransform& t) const {
        return {t.a, -double(t.b), t.c, -double(t.d), t.tx, double(height) - t.ty};
    }

    // The pixels the source rectangle (0, 0, w, h) covers, clipped; empty
    // when nothing of it is on the canvas. Upright rectangles cover the
    // pixels whose centres lie inside (as colour layers do); turned ones get
    // a pixel of slack for their filtered edges.
    Box coverage(const Matrix& m, double w, double h) const {
        const double xs[4] = {m.tx, m.a * w + m.tx, m.c * h + m.tx, m.a * w + m.c * h + m.tx};
        const double ys[4] = {m.ty, m.b * w + m.ty, m.d * h + m.ty, m.b * w + m.d * h + m.ty};
        const auto [xmin, xmax] = std::minmax_element(xs, xs + 4);
        const auto [ymin, ymax] = std::minmax_element(ys, ys + 4);
        Box box;
        if (upright(m)) {
            box = Box{clampToInt(std::ceil(*xmin - 0.5), 0, width),
                      clampToInt(std::ceil(*ymin - 0.5), 0, height),
                      clampToInt(std::ceil(*xmax - 0.5), 0, width),
                      clampToInt(std::ceil(*ymax - 0.5), 0, height)};
        } else {
            box = Box{clampToInt(std::floor(*xmin - 0.5), 0, width),
                      clampToInt(std::floor(*ymin - 0.5), 0, height),
                      clampToInt(std::ceil(*xmax + 0.5), 0, width),
                      clampToInt(std::ceil(*ymax + 0.5), 0, height)};
        }
        return box.intersect(clip());
    }

    static bool upright(const Matrix& m) { return m.b == 0 && m.c == 0; }

    // Composites the image (w x h pixels) through m, over what is there.
    void composite(pixman_image_t* source, int w, int h, const Matrix& m, pixman_filter_t filter,
                   pixman_image_t* mask) {
        if (!m.finite()) return;
        const double det = m.a * m.d - m.b * m.c;
        if (std::fabs(det) < 1e-9) return;
        const Box box = coverage(m, w, h);
        if (box.empty()) return;
        const bool translationOnly =
            m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && nearInteger(m.tx) && nearInteger(m.ty);
        if (translationOnly) {
            // Whole-pixel placement needs no sampling: pixman's plain blits.
            const int ox = int(std::nearbyint(m.tx)), oy = int(std::nearbyint(m.ty));
            const Box exact = box.intersect({ox, oy, ox + w, oy + h});
            if (exact.empty()) return;
            pixman_image_set_transform(source, nullptr);
            pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, exact.x0 - ox,
                                     exact.y0 - oy, 0, 0, exact.x0, exact.y0, exact.x1 - exact.x0,
                                     exact.y1 - exact.y0);
            return;
        }
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        forward.m[0][0] = m.a;
        forward.m[0][1] = m.c;
        forward.m[0][2] = m.tx;
        forward.m[1][0] = m.b;
        forward.m[1][1] = m.d;
        forward.m[1][2] = m.ty;
        pixman_f_transform inverse;
        pixman_transform fixed;
        if (!pixman_f_transform_invert(&inverse, &forward) ||
            !pixman_transform_from_pixman_f_transform(&fixed, &inverse))
            return;
        pixman_image_set_transform(source, &fixed);
        pixman_image_set_filter(source, filter, nullptr, 0);
        // Upright, the box is the picture's own area: padding keeps its edge
        // pixels solid there. Turned, what lies beyond the picture must read
        // as nothing, which softens the edges instead.
        pixman_image_set_repeat(source, upright(m) ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, box.x0, box.y0, 0, 0, box.x0,
                                 box.y0, box.x1 - box.x0, box.y1 - box.y0);
        pixman_image_set_transform(source, nullptr);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    }
};

Canvas::Canvas(int width, int height) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.width = std::clamp(width, 1, Image::kMaxSide);
    s.height = std::clamp(height, 1, Image::kMaxSide);
    s.pixels.assign(std::size_t(s.width) * s.height, 0);
    s.target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width, s.height, s.pixels.data(), s.width * 4);
}

Canvas::~Canvas() = default;

int Canvas::width() const { return impl_->width; }
int Canvas::height() const { return impl_->height; }

void Canvas::clear(const Color4& color) {
    const uint32_t p = pixel::premultiply(color.r, color.g, color.b, color.a);
    std::fill(impl_->pixels.begin(), impl_->pixels.end(), p);
}

void Canvas::drawTexture(const Texture& texture, const Rect& source,
                         const AffineTransform& toCanvas, uint8_t opacity, const Color3& tint,
                         bool flipX, bool flipY) {
    Impl& s = *impl_;
    if (opacity == 0 || source.empty()) return;
    // Sub-rectangles are whole pixels: a fraction would let the filter
    // bleed in the neighbouring picture.
    const int x0 = clampToInt(std::nearbyint(source.minX()), 0, texture.pixelWidth());
    const int y0 = clampToInt(std::nearbyint(source.minY()), 0, texture.pixelHeight());
    const int x1 = clampToInt(std::nearbyint(source.maxX()), 0, texture.pixelWidth());
    const int y1 = clampToInt(std::nearbyint(source.maxY()), 0, texture.pixelHeight());
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;

    // Sub-image pixel (u, v) to node space: (0, 0, source size) with y up,
    // mirrored within that rectangle by the flips.
    const double kx = source.size.width / w, ky = source.size.height / h;
    Matrix toNode{kx, 0, 0, -ky, 0, double(source.size.height)};
    if (flipX) toNode = toNode.then({-1, 0, 0, 1, source.size.width, 0});
    if (flipY) toNode = toNode.then({1, 0, 0, -1, 0, source.size.height});
    const Matrix m = toNode.then(s.toRows(toCanvas));
    if (!m.finite() || s.coverage(m, w, h).empty()) return;

    auto* full = static_cast<pixman_image_t*>(texture.rasterImage(tint));
    pixman_image_t* picture = full;
    if (w != texture.pixelWidth() || h != texture.pixelHeight()) {
        auto* bits = pixman_image_get_data(full) + std::size_t(y0) * texture.pixelWidth() + x0;
        picture = pixman_image_create_bits(pixman_image_get_format(full), w, h, bits,
                                           texture.pixelWidth() * 4);
    }
    s.composite(picture, w, h, m, PIXMAN_FILTER_BILINEAR, s.opacityMask(opacity));
    if (picture != full) pixman_image_unref(picture);
}

void Canvas::drawTextureInRect(const Texture& texture, const Rect& source, const Rect& target,
                               const AffineTransform& toCanvas, uint8_t opacity,
                               const Color3& tint) {
    if (source.empty() || target.empty()) return;
    const AffineTransform place{target.size.width / source.size.width,
                                0,
                                0,
                                target.size.height / source.size.height,
                                target.origin.x,
                                target.origin.y};
    drawTexture(texture, source, toCanvas * place, opacity, tint);
}

void Canvas::fillRect(const Rect& rect, const AffineTransform& toCanvas, const Color4& color) {
    Impl& s = *impl_;
    if (color.a == 0 || rect.empty()) return;
    const uint32_t p = pixel::premultiply(color.r, color.g, color.b, color.a);
    const Matrix m = Matrix{rect.size.width,
                            0,
                            0,
                            -rect.size.height,
                            rect.origin.x,
                            rect.origin.y + rect.size.height}
                         .then(s.toRows(toCanvas));
    if (!m.finite()) return;
    const pixman_color_t solid = solidColor(p);
    if (m.b == 0 && m.c == 0) {
        // Upright: the pixels whose centres lie inside.
        const double xa = m.tx, xb = m.a + m.tx, ya = m.ty, yb = m.d + m.ty;
        const Box box = Box{clampToInt(std::ceil(std::min(xa, xb) - 0.5), 0, s.width),
                            clampToInt(std::ceil(std::min(ya, yb) - 0.5), 0, s.height),
                            clampToInt(std::ceil(std::max(xa, xb) - 0.5), 0, s.width),
                            clampToInt(std::ceil(std::max(ya, yb) - 0.5), 0, s.height)}
                            .intersect(s.clip());
        if (box.empty()) return;
        const pixman_box32_t b{box.x0, box.y0, box.x1, box.y1};
        if (color.a == 255) {
            pixman_image_fill_boxes(PIXMAN_OP_SRC, s.target, &solid, 1, &b);
        } else {
            pixman_image_t* fill = pixman_image_create_solid_fill(&solid);
            pixman_image_composite32(PIXMAN_OP_OVER, fill, nullptr, s.target, 0, 0, 0, 0, box.x0,
                                     box.y0, box.x1 - box.x0, box.y1 - box.y0);
            pixman_image_unref(fill);
        }
        return;
    }
    // Turned: one pixel of the colour stretched over the rectangle, sampled
    // nearest so that the edges follow the same centre rule.
    uint32_t one = p;
    pixman_image_t* dot = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &one, 4);
    s.composite(dot, 1, 1, m, PIXMAN_FILTER_NEAREST, nullptr);
    pixman_image_unref(dot);
}

void Canvas::pushClip(const Rect& canvasRect) {
    Impl& s = *impl_;
    Box box;
    if (!canvasRect.empty()) {
        auto round = [](double v, int hi) { return clampToInt(std::nearbyint(v), 0, hi); };
        box = Box{round(canvasRect.minX(), s.width), round(s.height - canvasRect.maxY(), s.height),
                  round(canvasRect.maxX(), s.width), round(s.height - canvasRect.minY(), s.height)};
    }
    s.clips.push_back(box.intersect(s.clip()));
}

void Canvas::popClip() {
    if (!impl_->clips.empty()) impl_->clips.pop_back();
}

const uint32_t* Canvas::pixels() const { return impl_->pixels.data(); }

Image Canvas::toImage() const {
    Image image;
    image.resize(impl_->width, impl_->height);
    uint8_t* d = image.rgba().data();
    for (uint32_t p : impl_->pixels) {
        pixel::unpremultiply(p, d);
        d += 4;
    }
    return image;
}

Texture* Canvas::toTexture(const std::string& name) const {
    return Texture::createWithPixels(impl_->width, impl_->height, impl_->pixels, name);
}

bool Canvas::savePng(const std::string& path, std::string* error) const {
    const Image image = toImage();
    if (image.savePng(path)) return true;
    if (error) *error = image.error();
    return false;
}

}  // namespace kestrel
