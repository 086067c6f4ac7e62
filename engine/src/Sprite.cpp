/*
 * Draws a rectangle of a texture over the node's content size, with tint, opacity and mirroring.
 * The init methods all end in initWithTexture(), and setting the rectangle also sets the content
 * size. When the size is changed afterwards, draw() stretches the picture over it.
 */
#include "kestrel/Sprite.h"

#include "kestrel/Canvas.h"
#include "kestrel/Log.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

namespace kestrel {
namespace {
// No texture gives an empty rectangle, which draw() skips.
Rect wholeOf(const Texture* texture) {
    return texture ? Rect(Point(), texture->contentSize()) : Rect();
}
}  // namespace

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& fileName) {
    return createAutoreleased<Sprite>(&Sprite::initWithFile, fileName);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, texture, wholeOf(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createAutoreleased<Sprite>(&Sprite::initWithTexture, texture, rect);
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!Node::init()) return false;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    Texture* texture = TextureCache::shared().addImage(fileName);
    if (!texture) {
        // The cache stands in for bad pictures itself; this is a last resort.
        KLOG("Sprite: no texture for \"%s\"; showing the placeholder", fileName.c_str());
        texture = Texture::createPlaceholder(fileName);
    }
    return initWithTexture(texture, wholeOf(texture));
}

// Swaps only the picture and keeps the rectangle and content size; setDisplayFrame() adapts both
// to the new texture.
void Sprite::setTexture(Texture* texture) { texture_ = texture; }

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(Texture* frame) {
    texture_ = frame;
    setTextureRect(wholeOf(frame));
}

// True only when the whole texture is shown; a part of the same texture does not count.
bool Sprite::isFrameDisplayed(const Texture* frame) const {
    return frame && texture_.get() == frame && rect_ == wholeOf(frame);
}

void Sprite::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    if (!texture_ || rect_.empty()) return;
    const Size size = getContentSize();
    if (size == rect_.size) {
        canvas.drawTexture(*texture_, rect_, nodeToCanvas, getOpacity(), getColor(), flipX_,
                           flipY_);
        return;
    }
    // Stretched over the content size; mirror by hand.
    AffineTransform flip;
    // Negating x mirrors about the left edge, and the shift by the width brings the picture back
    // over the node: at width 100, x 30 goes to 70.
    if (flipX_) {
        flip.a = -1;
        flip.tx = size.width;
    }
    if (flipY_) {
        flip.d = -1;
        flip.ty = size.height;
    }
    canvas.drawTextureInRect(*texture_, rect_, Rect(Point(), size), nodeToCanvas * flip,
                             getOpacity(), getColor());
}

std::string Sprite::describe() const {
    return texture_ ? "Sprite \"" + texture_->name() + "\"" : "Sprite";
}

}  // namespace kestrel
