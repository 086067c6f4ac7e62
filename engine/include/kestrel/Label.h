#pragma once

#include <string>

#include "kestrel/Node.h"
#include "kestrel/TextRasterizer.h"

namespace kestrel {

class Texture;

// A line (or lines, split at '\n') of TrueType text, anchored at its centre.
// The text is drawn into a texture of white glyphs that the label's colour
// tints; the content size is that texture's size. The texture is made again
// only when the text, the font or the size changes.
//
// A font named without an extension is looked for as "<name>.ttf", then
// "<name>.otf" under the content folder; when it is not there the fallback
// font draws the text (the rasteriser logs that once per name). Characters
// the font lacks show as the font's missing-glyph box.
class Label : public Node {
  public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    virtual bool initWithString(const std::string& text, const std::string& fontName,
                                float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Sizes are in design units; the rasteriser keeps them within 1..1024.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }

    // The rendered text; nothing for an empty one.
    Texture* getTexture() const { return texture_.get(); }
    // How the current text was laid out: the font file used, whether it was
    // the fallback, line metrics.
    const TextMetrics& getMetrics() const { return metrics_; }

    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;
    std::string describe() const override;

  protected:
    Label();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    RefPtr<Texture> texture_;
    TextMetrics metrics_;
};

}  // namespace kestrel
