/*
 * Rasterises the text into a texture when something changes and draws that stored texture on every
 * draw. The setters compare with the stored value first, so setting the same text, font or size
 * again renders nothing. Each render also sets the node's content size, so the area the anchor
 * point refers to follows the text.
 */
#include "kestrel/Label.h"

#include "kestrel/Canvas.h"
#include "kestrel/Texture.h"

namespace kestrel {

Label::Label() { setAnchorPoint(Point(0.5f, 0.5f)); }

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Label>(&Label::initWithString, text, fontName, fontSize);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    render();
}

void Label::render() {
    if (text_.empty()) {
        // Nothing to show takes no room.
        texture_ = nullptr;
        // The metrics are reset along with the texture, otherwise they would go on describing the
        // text shown before.
        metrics_ = TextMetrics();
        setContentSize(Size());
        return;
    }
    Texture* texture =
        TextRasterizer::render(text_, fontName_, fontSize_, TextAlignment::Center, &metrics_);
    texture_ = texture;
    // A render that gives no texture leaves the size at zero, and draw then returns at once.
    setContentSize(texture ? texture->contentSize() : Size());
}

void Label::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    if (!texture_) return;
    canvas.drawTexture(*texture_, Rect(Point(), texture_->contentSize()), nodeToCanvas,
                       getOpacity(), getColor());
}

std::string Label::describe() const { return "Label \"" + text_ + "\""; }

}  // namespace kestrel
