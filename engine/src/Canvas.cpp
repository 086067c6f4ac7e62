#include "kestrel/Canvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "PixelMath.h"
#include "Raster.h"
#include "kestrel/Image.h"
#include "kestrel/Texture.h"

namespace kestrel {

using raster::Box;
using raster::Command;

namespace {

// Source pixels (u, v: origin top left) to destination pixels (rows from the
// top), in doubles so that nothing is lost before the rasteriser's own
// fixed point.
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
    double determinant() const { return a * d - b * c; }
    bool upright() const { return b == 0 && c == 0; }
};

bool nearInteger(double v) { return std::fabs(v - std::nearbyint(v)) < 1e-4; }

int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // NaN too
    if (v > hi) return hi;
    return int(v);
}

// A transform that shrinks a texel below this fraction of a pixel shows
// nothing worth sampling (and would overflow the rasteriser's fixed point).
constexpr double kMaxTexelsPerPixel = 65536;
// Pending work is carried out at the latest after this many draws.
constexpr std::size_t kMaxPending = 4096;

}  // namespace

struct Canvas::Impl {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::vector<Box> clips;
    // Drawing is recorded and carried out when the pixels are read, so that
    // a whole frame can be spread over several threads.
    std::vector<Command> pending;

    Box clip() const { return clips.empty() ? Box{0, 0, width, height} : clips.back(); }

    void flush() {
        raster::execute(pixels.data(), width, height, pending);
        pending.clear();
    }

    void add(Command&& command) {
        pending.push_back(std::move(command));
        if (pending.size() >= kMaxPending) flush();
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
        if (m.upright()) {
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
};

Canvas::Canvas(int width, int height) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.width = std::clamp(width, 1, Image::kMaxSide);
    s.height = std::clamp(height, 1, Image::kMaxSide);
    s.pixels.assign(std::size_t(s.width) * s.height, 0);
}

Canvas::~Canvas() = default;

int Canvas::width() const { return impl_->width; }
int Canvas::height() const { return impl_->height; }

void Canvas::clear(const Color4& color) {
    Impl& s = *impl_;
    // Whatever was still to be drawn would be covered anyway.
    s.pending.clear();
    Command c;
    c.kind = Command::Kind::Clear;
    c.box = Box{0, 0, s.width, s.height};
    c.color = pixel::premultiply(color.r, color.g, color.b, color.a);
    s.add(std::move(c));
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

    // Sub-picture pixel (u, v) to node space: (0, 0, source size) with y up,
    // mirrored within that rectangle by the flips.
    const double kx = source.size.width / w, ky = source.size.height / h;
    Matrix toNode{kx, 0, 0, -ky, 0, double(source.size.height)};
    if (flipX) toNode = toNode.then({-1, 0, 0, 1, source.size.width, 0});
    if (flipY) toNode = toNode.then({1, 0, 0, -1, 0, source.size.height});
    const Matrix m = toNode.then(s.toRows(toCanvas));
    const double det = m.determinant();
    if (!m.finite() || !(std::fabs(det) > 1e-12)) return;
    Box box = s.coverage(m, w, h);
    if (box.empty()) return;

    Command c;
    c.opacity = opacity;
    // Tint times opacity for the colours, as a vertex colour would be.
    c.factor[0] = uint8_t(pixel::mul255(tint.r, opacity));
    c.factor[1] = uint8_t(pixel::mul255(tint.g, opacity));
    c.factor[2] = uint8_t(pixel::mul255(tint.b, opacity));
    c.factor[3] = opacity;
    c.texture = const_cast<Texture*>(&texture);
    c.picture.stride = texture.pixelWidth();
    c.picture.pixels = texture.pixels() + std::size_t(y0) * c.picture.stride + x0;
    c.picture.width = w;
    c.picture.height = h;
    // Opaque pictures say so in their format, which lets pixman copy
    // instead of blending where the picture covers the frame.
    c.picture.format = texture.isOpaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;

    if (tint == Color3::white() && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 &&
        nearInteger(m.tx) && nearInteger(m.ty)) {
        // Whole-pixel placement needs no sampling: plain blits.
        c.kind = Command::Kind::Blit;
        c.ox = int(std::nearbyint(m.tx));
        c.oy = int(std::nearbyint(m.ty));
        c.box = box.intersect(Box{c.ox, c.oy, c.ox + w, c.oy + h});
        if (c.box.empty()) return;
        s.add(std::move(c));
        return;
    }
    c.kind = Command::Kind::Sample;
    c.ia = m.d / det;
    c.ic = -m.c / det;
    c.itx = (m.c * m.ty - m.d * m.tx) / det;
    c.ib = -m.b / det;
    c.id = m.a / det;
    c.ity = (m.b * m.tx - m.a * m.ty) / det;
    for (double k : {c.ia, c.ib, c.ic, c.id})
        if (std::fabs(k) > kMaxTexelsPerPixel) return;
    // Upright, the box is the picture's own area and its edge pixels stay
    // solid to the border; turned, the edges fade over a pixel instead.
    c.pad = m.upright();
    c.box = box;
    s.add(std::move(c));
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
    const Matrix m = Matrix{rect.size.width,
                            0,
                            0,
                            -rect.size.height,
                            rect.origin.x,
                            rect.origin.y + rect.size.height}
                         .then(s.toRows(toCanvas));
    if (!m.finite() || !(std::fabs(m.determinant()) > 1e-12)) return;
    Command c;
    c.color = pixel::premultiply(color.r, color.g, color.b, color.a);
    c.box = s.coverage(m, 1, 1);
    if (c.box.empty()) return;
    if (m.upright()) {
        c.kind = Command::Kind::Fill;
        s.add(std::move(c));
        return;
    }
    // Turned: one pixel of the colour stretched over the rectangle, sampled
    // nearest so that the edges follow the same centre rule.
    pixman_f_transform forward;
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = m.a;
    forward.m[0][1] = m.c;
    forward.m[0][2] = m.tx;
    forward.m[1][0] = m.b;
    forward.m[1][1] = m.d;
    forward.m[1][2] = m.ty;
    pixman_f_transform inverse;
    if (!pixman_f_transform_invert(&inverse, &forward) ||
        !pixman_transform_from_pixman_f_transform(&c.inverse, &inverse))
        return;
    c.kind = Command::Kind::FillTurned;
    s.add(std::move(c));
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

const uint32_t* Canvas::pixels() const {
    impl_->flush();
    return impl_->pixels.data();
}

Image Canvas::toImage() const {
    impl_->flush();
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
    impl_->flush();
    return Texture::createWithPixels(impl_->width, impl_->height, impl_->pixels, name);
}

bool Canvas::savePng(const std::string& path, std::string* error) const {
    const Image image = toImage();
    if (image.savePng(path)) return true;
    if (error) *error = image.error();
    return false;
}

}  // namespace kestrel
