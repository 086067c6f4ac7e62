#pragma once

#include "kestrel/Node.h"

namespace kestrel {

class Sprite;

// Shows part of a sprite's picture, as a bar that fills with the percentage.
// The timer takes the sprite's picture, size, colour and opacity (setting the
// timer's colour or opacity sets the sprite's); the sprite's own place in a
// tree, if any, plays no part. Anchored at its centre.
//
// The bar: at a fraction f of 100 percent, the shown part of each axis is
// 1 - rate + f * rate of the picture (rates kept within 0..1), placed so that
// it grows out of the midpoint. Midpoint (0, 0) with rate (1, 0) fills from
// left to right; midpoint (0, 1) with rate (0, 1) from the top down.
class ProgressTimer : public Node {
  public:
    // The bar is the only kind.
    enum class Type { Bar };

    // Nothing without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // In the picture's unit square, origin bottom left.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }

    // Kept within 0..100 and read back as stored; not a number is ignored.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // The filled part, in the timer's own space.
    Rect filledRect() const;

    void setColor(const Color3& color) override;
    void setOpacity(uint8_t opacity) override;
    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;

  protected:
    ProgressTimer();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace kestrel
