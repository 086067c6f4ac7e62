/*
 * Shows part of a sprite according to a percentage, growing out of a midpoint along one or both
 * axes. The setters bring their input into range, filledRect turns it into a rectangle in node
 * space, and draw picks the cheapest way to show that rectangle: the sprite as it is, the sprite
 * through a clip, or a cut-out of its texture. The sprite is drawn by hand with this node's
 * transform, so colour and opacity are passed on to it.
 */
#include "kestrel/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "kestrel/Canvas.h"
#include "kestrel/Log.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"

namespace kestrel {
namespace {
// Infinity gives 0 here, not 1, just as a value that is not a number does.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint(Point(0.5f, 0.5f)); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        KLOG("ProgressTimer: create with no sprite; nothing made");
        return nullptr;
    }
    return createAutoreleased<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    if (!sprite) {
        setContentSize(Size());
        return;
    }
    setContentSize(sprite->getContentSize());
    // The base setters are named outright: the overrides below would only write the sprite's own
    // values back to it.
    Node::setColor(sprite->getColor());
    Node::setOpacity(sprite->getOpacity());
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(unit(midpoint.x), unit(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    barChangeRate_ = Point(unit(rate.x), unit(rate.y));
}

void ProgressTimer::setPercentage(float percentage) {
    // std::clamp would let a NaN through, since its comparisons with NaN are false. Infinities
    // need no check, as they clamp to 0 or 100.
    if (std::isnan(percentage)) {
        KLOG("ProgressTimer: a percentage that is not a number is ignored");
        return;
    }
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

// With rate (1, 0), midpoint (0.5, 0), 25 percent and a size of 200 x 40, shownX is 0.25, shownY
// is 1 and startX is 0.375, which gives x 75 to 125 over the full height. A rate of 0 shows that
// axis whole at any percentage.
Rect ProgressTimer::filledRect() const {
    const Size size = getContentSize();
    const float f = percentage_ / 100;
    // The share of each axis shown, and where it starts so that it grows
    // out of the midpoint.
    const float shownX = 1 - barChangeRate_.x + f * barChangeRate_.x;
    const float shownY = 1 - barChangeRate_.y + f * barChangeRate_.y;
    const float startX = midpoint_.x * (1 - shownX);
    const float startY = midpoint_.y * (1 - shownY);
    return Rect(startX * size.width, startY * size.height, shownX * size.width,
                shownY * size.height);
}

void ProgressTimer::setColor(const Color3& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Size size = getContentSize();
    const Rect filled = filledRect();
    // Returning here also keeps an empty size away from the divisions further down.
    if (filled.empty()) return;
    if (filled == Rect(Point(), size)) {
        sprite_->draw(canvas, nodeToCanvas);
        return;
    }
    if (nodeToCanvas.b == 0 && nodeToCanvas.c == 0) {
        // Upright: the whole picture through a clip of the filled part.
        canvas.pushClip(nodeToCanvas.applyToRect(filled));
        sprite_->draw(canvas, nodeToCanvas);
        canvas.popClip();
        return;
    }
    // Turned: a clip cannot follow the turn, so the filled part of the
    // picture is drawn on its own.
    const Rect tr = sprite_->getTextureRect();
    const float u0 = filled.minX() / size.width, u1 = filled.maxX() / size.width;
    const float v0 = filled.minY() / size.height, v1 = filled.maxY() / size.height;
    const bool flipX = sprite_->isFlipX(), flipY = sprite_->isFlipY();
    // Texture rows run top down, the node's y up.
    const float sx0 = flipX ? 1 - u1 : u0, sx1 = flipX ? 1 - u0 : u1;
    // For a bar filled a quarter from the bottom, v runs from 0 to 0.25, which is texture rows
    // 0.75 to 1. With flipY the same part shows rows 0 to 0.25.
    const float sy0 = flipY ? v0 : 1 - v1, sy1 = flipY ? v1 : 1 - v0;
    const Rect source(tr.minX() + sx0 * tr.size.width, tr.minY() + sy0 * tr.size.height,
                      (sx1 - sx0) * tr.size.width, (sy1 - sy0) * tr.size.height);
    AffineTransform mirror;
    if (flipX) {
        mirror.a = -1;
        // Together with a = -1 this maps x to minX + maxX - x, so the filled rectangle mirrors
        // onto itself: from 50 to 100, x 50 lands on 100.
        mirror.tx = filled.minX() + filled.maxX();
    }
    if (flipY) {
        mirror.d = -1;
        mirror.ty = filled.minY() + filled.maxY();
    }
    canvas.drawTextureInRect(*sprite_->getTexture(), source, filled, nodeToCanvas * mirror,
                             sprite_->getOpacity(), sprite_->getColor());
}

}  // namespace kestrel
