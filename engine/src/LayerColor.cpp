/*
 * Draws a rectangle of one colour over the layer's content size. The colour is kept as the node's
 * colour and opacity, so later setColor or setOpacity calls change what draw fills.
 */
#include "kestrel/LayerColor.h"

#include "kestrel/Canvas.h"
#include "kestrel/Director.h"

namespace kestrel {

LayerColor* LayerColor::create(const Color4& color) {
    const Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4& color, float width, float height) {
    return createAutoreleased<LayerColor>(&LayerColor::initWithColor, color, width, height);
}

// Starts fully transparent, so draw does nothing until the opacity is raised.
bool LayerColor::init() {
    const Size win = Director::shared().getWinSize();
    return initWithColor(Color4(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the size to the design resolution.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    if (getOpacity() == 0) return;
    const Color3 c = getColor();
    canvas.fillRect(Rect(Point(), getContentSize()), nodeToCanvas,
                    Color4(c.r, c.g, c.b, getOpacity()));
}

}  // namespace kestrel
