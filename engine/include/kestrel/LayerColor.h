#pragma once

#include "kestrel/Color.h"
#include "kestrel/Layer.h"

namespace kestrel {

// A layer filled with one colour; its alpha is the layer's opacity.
class LayerColor : public Layer {
  public:
    // Window-sized unless a size is given.
    static LayerColor* create(const Color4& color);
    static LayerColor* create(const Color4& color, float width, float height);
    virtual bool initWithColor(const Color4& color, float width, float height);
    bool init() override;

    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;

  protected:
    LayerColor() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace kestrel
