#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel {

class Texture;

enum class TextAlignment { Left, Center, Right };

// How a text was laid out, in pixels.
struct TextMetrics {
    int width = 0, height = 0;  // of the texture
    // Of the fonts the text drew from, at this size (the deepest and tallest
    // of them); descent is the depth below the baseline.
    int ascent = 0, descent = 0, lineHeight = 0;
    int lineCount = 0;
    std::vector<int> lineWidths;  // advance widths, before alignment
    // The first line's baseline, from the texture's top edge.
    int baseline = 0;
    // The font's file, the fallback's when the font is missing or unreadable;
    // empty when neither could be read.
    std::string fontFile;
    bool usedFallback = false;

    // Where each glyph came from. faceFiles holds fontFile first, then those
    // of the fallback font and the chain that gave a glyph, in that order. glyphFaces
    // has one entry for each character laid out (line breaks and other
    // control characters are skipped), an index into faceFiles, or -1 when no
    // face has the character and fontFile's missing-glyph box stands in.
    std::vector<std::string> faceFiles;
    std::vector<int> glyphFaces;

    // Characters drawn as the missing-glyph box.
    int missingGlyphs() const;
    // The file glyph i came from; empty for a missing glyph or past the end.
    const std::string& glyphFile(std::size_t i) const;
};

// Draws TrueType text into textures, for labels. A font named without an
// extension (.ttf, .otf, .ttc) is looked up as "<name>.ttf", then
// "<name>.otf" under the content folder; a name with an extension as given.
// A font that is missing or unreadable gives the fallback font, logged once
// per name. A character the font has no glyph for is taken from the first
// face that has one among the fallback font and then the fallback chain
// (fonts for scripts the fallback lacks); all share one baseline. Characters
// are drawn one by one in text order: no shaping, so scripts that join or
// run right to left show their isolated forms left to right.
class TextRasterizer {
  public:
    // The file the name stands for, the fallback's when no content file
    // matches (logged once per name).
    static std::string fontFile(const std::string& fontName);

    // White glyphs with their coverage as alpha (tinted when drawn), lines
    // split at '\n' and aligned within the widest. Never nothing: an empty
    // text gives a 1 x 1 transparent texture, and so does a text no font can
    // draw (logged once per name). Sizes are kept within 1..1024 pixels.
    static Texture* render(const std::string& utf8, const std::string& fontName, float pixelSize,
                           TextAlignment alignment = TextAlignment::Center,
                           TextMetrics* metrics = nullptr);

    static const std::string& fallbackFont();
    // Tests point this elsewhere to see the path where no font is usable.
    static void setFallbackFont(const std::string& path);
    // The fonts asked after the fallback font, in order. Files that are
    // missing or unreadable are skipped, logged in one line once.
    static const std::vector<std::string>& fallbackChain();
    static void setFallbackChain(std::vector<std::string> files);
};

}  // namespace kestrel
