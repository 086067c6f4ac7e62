#pragma once

#include <string>
#include <vector>

namespace kestrel {

class Texture;

enum class TextAlignment { Left, Center, Right };

// How a text was laid out, in pixels.
struct TextMetrics {
    int width = 0, height = 0;  // of the texture
    // Of the font at this size; descent is the depth below the baseline.
    int ascent = 0, descent = 0, lineHeight = 0;
    int lineCount = 0;
    std::vector<int> lineWidths;  // advance widths, before alignment
    // The first line's baseline, from the texture's top edge.
    int baseline = 0;
    std::string fontFile;  // the file the glyphs came from; empty when none could be read
    bool usedFallback = false;
};

// Draws TrueType text into textures, for labels. A font named without an
// extension (.ttf, .otf, .ttc) is looked up as "<name>.ttf", then
// "<name>.otf" under the content folder; a name with an extension as given.
// A font that is missing or unreadable gives the fallback font, logged once
// per name.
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
    // Closes the open font files (they are kept open between renders) and
    // forgets which names were reported.
    static void reset();
};

}  // namespace kestrel
