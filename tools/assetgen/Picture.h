#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// Straight (not premultiplied) RGBA, rows top to bottom.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Prints labels with FreeType. Without a usable font it prints nothing, so the
// pictures keep their sizes and colours.
class LabelFont {
  public:
    LabelFont();
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    bool open(const std::string& path);
    bool usable() const { return face_ != nullptr; }

    // Prints the most of the text that fits the box, largest size first: the
    // whole text on up to three lines, else its tail (the part that tells
    // variants apart). Returns false when nothing fits.
    bool drawFitted(Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                    Colour colour, int maxSize);

  private:
    struct Glyph {
        int left = 0, top = 0, advance = 0, width = 0, rows = 0;
        std::vector<std::uint8_t> coverage;
    };
    const Glyph& glyph(int size, unsigned char c);
    int textWidth(int size, const std::string& s);
    void setSize(int size);

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int size_ = 0;
    std::map<int, Glyph> glyphs_;  // by size * 256 + character
};

void render(const PictureSpec& spec, LabelFont& font, Canvas& out);

}  // namespace assetgen
