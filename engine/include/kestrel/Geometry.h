#pragma once

#include <cmath>

namespace kestrel {

struct Point {
    float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison with no tolerance, so values that differ only by rounding are
    // unequal; the size and rectangle comparisons work the same way.
    constexpr bool operator==(Point o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Point o) const { return !(*this == o); }
    float distance(Point o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Edges count as inside, but a rectangle without area holds and meets nothing.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // A negative width or height counts as empty too, so minX() may exceed maxX() only in a
    // rectangle that the tests below reject.
    constexpr bool empty() const { return size.width <= 0 || size.height <= 0; }

    constexpr bool containsPoint(Point p) const {
        return !empty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Shared edges meet: (0, 0, 2, 2) and (2, 0, 2, 2) intersect along x = 2.
        return !empty() && !o.empty() && minX() <= o.maxX() && o.minX() <= maxX() &&
               minY() <= o.maxY() && o.minY() <= maxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise degrees, the engine's rotation sense.
    static AffineTransform rotationClockwise(float degrees) {
        // Negated because a positive angle turns counter-clockwise when y points up: 90 degrees
        // takes (1, 0) to about (0, -1).
        const double r = -degrees * M_PI / 180.0;
        const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Point apply(Point p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this after other: (this * other)(p) == this(other(p)).
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    constexpr bool invertible() const { return determinant() != 0; }
    // The inverse; a singular transform has none and gives itself back with
    // invertible() false, so callers must check.
    AffineTransform inverse() const {
        const float det = determinant();
        if (det == 0) return *this;
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // Axis-aligned bounds of a rectangle after this transform.
    Rect applyToRect(const Rect& r) const {
        const Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                            apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace kestrel
