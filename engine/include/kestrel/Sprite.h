#pragma once

#include <string>

#include "kestrel/Node.h"

namespace kestrel {

class Texture;

// A picture on the screen: a rectangle of a texture, anchored at its centre
// unless set.
class Sprite : public Node {
  public:
    // By the file's exact name through the texture cache. A missing or
    // corrupt picture shows the 64 x 64 placeholder.
    static Sprite* create(const std::string& fileName);
    // The whole texture, or a rectangle of it (texture pixels, origin top left).
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    // No picture yet.
    static Sprite* create();

    bool init() override;
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithFile(const std::string& fileName);

    Texture* getTexture() const { return texture_.get(); }
    // Swaps the picture in place: the texture rectangle and the content size
    // stay as they are.
    virtual void setTexture(Texture* texture);
    const Rect& getTextureRect() const { return rect_; }
    // Also the content size.
    virtual void setTextureRect(const Rect& rect);
    // Shows a whole picture, as a frame of a frame animation does: the
    // rectangle and the content size become the picture's.
    virtual void setDisplayFrame(Texture* frame);
    // Whether the sprite shows this whole picture now.
    bool isFrameDisplayed(const Texture* frame) const;

    // Mirror the picture; the box does not change.
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;
    std::string describe() const override;

  protected:
    Sprite();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace kestrel
