/*
 * Paints a PictureSpec into an RGBA canvas on the CPU and prints its label with FreeType. render()
 * clears the canvas, lays a background, draws the shapes in list order and last picks a box and an
 * ink for LabelFont::drawFitted. Filled shapes go through span(), which clips to the canvas, while
 * lines and glows clip their own loops and call put() directly. Figures replace the pixels below
 * them, alpha included; label glyphs are blended. LabelFont keeps one FreeType face whose current
 * size is shared state, so setSize() must come before metrics are read or a glyph is loaded.
 */
#include "Picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>

namespace assetgen {
namespace {

// Scales each channel to 55 percent, rounding down, so 200 becomes 110. Alpha is kept, which makes
// a border exactly as opaque as its fill.
Colour darker(Colour c) {
    auto d = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 55 / 100); };
    return Colour{d(c.r), d(c.g), d(c.b), c.a};
}

// Overwrites one pixel without blending. There is no bounds check, so the caller must have clipped
// x and y. The index is widened to size_t before multiplying, which keeps it from overflowing int
// on big canvases.
void put(Canvas& cv, int x, int y, Colour c) {
    std::uint8_t* p = &cv.rgba[(static_cast<std::size_t>(y) * cv.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Fills the half-open range [x0, x1) of one row. Clipping happens here, so shapes may lie partly
// or wholly off the canvas, and an empty or reversed range draws nothing.
void span(Canvas& cv, int y, int x0, int x1, Colour c) {
    if (y < 0 || y >= cv.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, cv.width);
    for (int x = x0; x < x1; ++x) put(cv, x, y, c);
}

// Borders are thin but stay visible when a picture is shown shrunk.
int borderFor(int w, int h) {
    // The shorter side decides: 48 and up gives 2 pixels, 6 to 47 gives 1, and anything smaller
    // has no border, since it would use up too much of the fill.
    int m = std::min(w, h);
    return m >= 48 ? 2 : (m >= 6 ? 1 : 0);
}

void drawRect(Canvas& cv, int x, int y, int w, int h, Colour c) {
    int b = borderFor(w, h);
    Colour edge = darker(c);
    for (int row = y; row < y + h; ++row) {
        if (row < y + b || row >= y + h - b) {
            span(cv, row, x, x + w, edge);
        } else {
            // The three ranges share their end points, so no pixel of the row is skipped or
            // painted twice.
            span(cv, row, x, x + b, edge);
            span(cv, row, x + b, x + w - b, c);
            span(cv, row, x + w - b, x + w, edge);
        }
    }
}

// The pixels of one row whose centres lie inside an ellipse, as [x0, x1).
bool ellipseSpan(double cx, double cy, double rx, double ry, int row, int& x0, int& x1) {
    // Also catches an inner ellipse whose radius the border has used up. On a false return here or
    // at the next test x0 and x1 are not set, so callers must not read them.
    if (rx <= 0 || ry <= 0) return false;
    double dy = (row + 0.5 - cy) / ry;
    if (dy * dy >= 1.0) return false;
    double hx = rx * std::sqrt(1.0 - dy * dy);
    // Pixel x has its centre at x + 0.5, hence the half taken off before rounding. For a 12 by 12
    // circle at the origin, row 0 has hx of about 2.4, so x0 = ceil(3.1) = 4 and x1 = floor(7.9) +
    // 1 = 8: four pixels.
    x0 = static_cast<int>(std::ceil(cx - hx - 0.5));
    x1 = static_cast<int>(std::floor(cx + hx - 0.5)) + 1;
    return x1 > x0;
}

// With cut set, the covered pixels are replaced by a default Colour and get no border; c is then
// unused.
void drawEllipse(Canvas& cv, int x, int y, int w, int h, Colour c, bool cut) {
    double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
    int b = cut ? 0 : borderFor(w, h);
    Colour edge = darker(c);
    for (int row = y; row < y + h; ++row) {
        int o0, o1;
        if (!ellipseSpan(cx, cy, rx, ry, row, o0, o1)) continue;
        if (cut) {
            span(cv, row, o0, o1, Colour{});
            continue;
        }
        // The border is what lies between the outer ellipse and one with both radii smaller by b.
        // Near the top and bottom the inner one has no pixels in the row, so the whole outer span
        // is border.
        int i0, i1;
        if (!ellipseSpan(cx, cy, rx - b, ry - b, row, i0, i1)) {
            span(cv, row, o0, o1, edge);
            continue;
        }
        span(cv, row, o0, i0, edge);
        span(cv, row, i0, i1, c);
        span(cv, row, i1, o1, edge);
    }
}

// Reads v as two end points and a thickness. Each pixel centre in the clipped bounding box is
// painted if it lies within half the thickness of the segment, which gives round ends.
void drawLine(Canvas& cv, const int* v, Colour c) {
    double ax = v[0], ay = v[1], bx = v[2], by = v[3], half = v[4] / 2.0;
    int b = borderFor(v[4], v[4]);
    Colour edge = darker(c);
    double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // The box is widened by half the thickness and cut to the canvas, which is what allows put()
    // to be called unchecked below.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - half)));
    int x1 = std::min(cv.width, static_cast<int>(std::ceil(std::max(ax, bx) + half)));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - half)));
    int y1 = std::min(cv.height, static_cast<int>(std::ceil(std::max(ay, by) + half)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            double px = x + 0.5 - ax, py = y + 0.5 - ay;
            // t is the place of the nearest point along the segment, 0 at the first end and 1 at
            // the second. Clamping makes pixels beyond an end measure to that end. When both ends
            // coincide, t stays 0 and the line becomes a dot.
            double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            double ex = px - t * dx, ey = py - t * dy;
            double d = std::sqrt(ex * ex + ey * ey);
            // A thickness of 10 has half = 5 and a border of 1, so distances above 4 and up to 5
            // get the edge colour.
            if (d <= half) put(cv, x, y, d > half - b ? edge : c);
        }
    }
}

// x and y are the centre, not a corner. The smaller disc must come second, as it is painted over
// the larger one.
void drawMark(Canvas& cv, int x, int y) {
    drawEllipse(cv, x - 6, y - 6, 12, 12, Colour{32, 32, 32, 255}, false);
    drawEllipse(cv, x - 3, y - 3, 7, 7, Colour{255, 40, 60, 255}, false);
}

// Only alpha varies: full at the centre, zero from the shorter half-side outwards, so the corners
// of the canvas are transparent. Halfway out, 0.5 to the power 1.6 is about 0.33, which turns an
// alpha of 255 into 84.
void drawGlow(Canvas& cv, Colour c) {
    double cx = cv.width / 2.0, cy = cv.height / 2.0, r = std::min(cx, cy);
    for (int y = 0; y < cv.height; ++y) {
        for (int x = 0; x < cv.width; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double f = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy) / r, 0.0, 1.0);
            Colour p = c;
            p.a = static_cast<std::uint8_t>(std::lround(c.a * std::pow(f, 1.6)));
            put(cv, x, y, p);
        }
    }
}

// Figures are the shapes that can replace the plain background and lend their box and colour to
// the label. Holes and marks do neither.
bool isFigure(const Shape& s) {
    return s.kind == Shape::Kind::Rect || s.kind == Shape::Kind::Ellipse ||
           s.kind == Shape::Kind::Line;
}

}  // namespace

LabelFont::LabelFont() = default;

LabelFont::~LabelFont() {
    // The face goes first, because FT_Done_FreeType also destroys the faces that belong to the
    // library.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool LabelFont::open(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    // Stored before the face is tried, so that the destructor releases the library even when the
    // font file cannot be opened. usable() then stays false.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return false;
    face_ = face;
    return true;
}

void LabelFont::setSize(int size) {
    if (size_ == size) return;
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(size));
    size_ = size;
}

// Renders a character once per size and caches it. Map entries do not move, so a returned
// reference survives later insertions. Bytes outside printable ASCII become a question mark, one
// for each byte of a multi-byte character. A failed load is cached too, as an empty glyph with no
// advance.
const LabelFont::Glyph& LabelFont::glyph(int size, unsigned char c) {
    if (c < 32 || c > 126) c = '?';
    int key = size * 256 + c;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    setSize(size);
    FT_Face face = static_cast<FT_Face>(face_);
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->glyph;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // FreeType gives advances in 1/64 pixel, so the shift leaves whole pixels.
        g.advance = static_cast<int>(slot->advance.x >> 6);
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int r = 0; r < g.rows; ++r) {
            // Rows are stepped by pitch, since FreeType may pad them beyond the width; the cached
            // copy is packed.
            const unsigned char* src = slot->bitmap.buffer + r * slot->bitmap.pitch;
            std::copy(src, src + g.width, g.coverage.begin() + static_cast<long>(r) * g.width);
        }
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
}

// Sums the same whole-pixel advances that drawFitted moves its pen by, so measured and printed
// widths agree.
int LabelFont::textWidth(int size, const std::string& s) {
    int w = 0;
    for (unsigned char c : s) w += glyph(size, c).advance;
    return w;
}

bool LabelFont::drawFitted(Canvas& cv, int x, int y, int w, int h, const std::string& text,
                           Colour colour, int maxSize) {
    if (!usable() || text.empty()) return false;
    // Padding is a sixteenth of the shorter side, at least 2. With the minimum of 8 below, a box
    // under 12 pixels either way is refused.
    int pad = std::max(2, std::min(w, h) / 16);
    int availW = w - 2 * pad, availH = h - 2 * pad;
    const int minSize = 8;
    if (availW < minSize || availH < minSize) return false;

    // Words end after a separator, so a line break keeps the separator.
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        word += c;
        if (c == '_' || c == '-' || c == ' ') {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    // Candidates run from the whole text to ever shorter tails: "hair_red_12" gives itself,
    // "red_12" and "12". Every size is tried for one candidate before the next, so the full text
    // at size 8 wins over a tail at size 30.
    std::vector<std::vector<std::string>> candidates;
    for (std::size_t start = 0; start < words.size(); ++start) {
        candidates.emplace_back(words.begin() + static_cast<long>(start), words.end());
    }
    // Ends as the index where the trailing digits begin: "shoe12" gives 4 and adds the candidate
    // "12". Text made only of digits adds nothing, being a candidate already.
    std::size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    if (digits < text.size() && digits > 0) candidates.push_back({text.substr(digits)});

    FT_Face face = static_cast<FT_Face>(face_);
    for (const auto& cand : candidates) {
        for (int size = maxSize; size >= minSize; --size) {
            // The metrics read next belong to the face's current size, so this cannot wait for
            // glyph().
            setSize(size);
            int lineH = static_cast<int>(face->size->metrics.height >> 6);
            int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
            int maxLines = std::min(3, availH / std::max(1, lineH));
            if (maxLines < 1) continue;
            std::vector<std::string> lines;
            bool fits = true;
            // Fills lines greedily: a word joins the last line if both fit the width, else it
            // starts a new one. A single word that is too wide rules out this size.
            for (const std::string& wd : cand) {
                if (textWidth(size, wd) > availW) {
                    fits = false;
                    break;
                }
                if (!lines.empty() && textWidth(size, lines.back() + wd) <= availW) {
                    lines.back() += wd;
                } else {
                    lines.push_back(wd);
                }
            }
            if (!fits || static_cast<int>(lines.size()) > maxLines) continue;
            int top = y + (h - static_cast<int>(lines.size()) * lineH) / 2;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                int pen = x + (w - textWidth(size, lines[i])) / 2;
                // Glyph bitmaps hang from the baseline: g.top is the distance from it up to the
                // bitmap's first row.
                int base = top + static_cast<int>(i) * lineH + ascent;
                for (unsigned char c : lines[i]) {
                    const Glyph& g = glyph(size, c);
                    for (int r = 0; r < g.rows; ++r) {
                        int py = base - g.top + r;
                        if (py < 0 || py >= cv.height) continue;
                        for (int col = 0; col < g.width; ++col) {
                            int px = pen + g.left + col;
                            if (px < 0 || px >= cv.width) continue;
                            int cover = g.coverage[static_cast<std::size_t>(r) * g.width + col];
                            if (cover == 0) continue;
                            std::uint8_t* p =
                                &cv.rgba[(static_cast<std::size_t>(py) * cv.width + px) * 4];
                            // Straight-alpha "over", so that ink on a
                            // transparent spot keeps its colour.
                            int under = p[3] * (255 - cover) / 255;
                            // Never zero, because cover is at least 1 here, and never above 255.
                            // White at cover 128 over opaque black gives under = 127, out = 255
                            // and a channel of 128.
                            int out = cover + under;
                            for (int k = 0; k < 3; ++k) {
                                int ink = k == 0 ? colour.r : (k == 1 ? colour.g : colour.b);
                                p[k] =
                                    static_cast<std::uint8_t>((ink * cover + p[k] * under) / out);
                            }
                            p[3] = static_cast<std::uint8_t>(out);
                        }
                    }
                    pen += g.advance;
                }
            }
            return true;
        }
    }
    return false;
}

void render(const PictureSpec& spec, LabelFont& font, Canvas& cv) {
    cv.width = spec.width;
    cv.height = spec.height;
    // The canvas may be reused between pictures, so every pixel is reset to zero, not just newly
    // added ones.
    cv.rgba.assign(static_cast<std::size_t>(cv.width) * cv.height * 4, 0);
    const Shape* first = nullptr;
    for (const Shape& s : spec.shapes) {
        if (isFigure(s)) {
            first = &s;
            break;
        }
    }
    if (spec.glow) {
        drawGlow(cv, spec.colour);
    } else if (first == nullptr && !spec.clear) {
        // A picture with no figure is one full-size rectangle, even if it lists holes or marks,
        // which then land on top of it.
        drawRect(cv, 0, 0, cv.width, cv.height, spec.colour);
    } else if (spec.hasGround) {
        for (int y = 0; y < cv.height; ++y) span(cv, y, 0, cv.width, spec.ground);
    }
    // Order matters: a hole cuts only what is already painted, and later shapes cover it again.
    for (const Shape& s : spec.shapes) {
        Colour c = s.hasColour ? s.colour : spec.colour;
        const int* v = s.v;
        switch (s.kind) {
            case Shape::Kind::Rect:
                drawRect(cv, v[0], v[1], v[2], v[3], c);
                break;
            case Shape::Kind::Ellipse:
                drawEllipse(cv, v[0], v[1], v[2], v[3], c, false);
                break;
            case Shape::Kind::Line:
                drawLine(cv, v, c);
                break;
            case Shape::Kind::Hole:
                drawEllipse(cv, v[0], v[1], v[2], v[3], c, true);
                break;
            case Shape::Kind::Mark:
                drawMark(cv, v[0], v[1]);
                break;
        }
    }

    if (!spec.label || spec.glow || (spec.clear && first == nullptr)) return;
    int x = 0, y = 0, w = cv.width, h = cv.height, maxSize = 30;
    // The colour assumed to lie behind the label, used only to choose the ink. With a label box,
    // the ground takes precedence over the first figure's colour.
    Colour under = spec.colour;
    if (spec.hasLabelBox) {
        x = spec.labelBox[0], y = spec.labelBox[1], w = spec.labelBox[2], h = spec.labelBox[3];
        if (first != nullptr && first->hasColour) under = first->colour;
        if (spec.hasGround) under = spec.ground;
    } else if (first != nullptr) {
        const int* v = first->v;
        if (first->kind == Shape::Kind::Line) {
            x = std::min(v[0], v[2]);
            y = std::min(v[1], v[3]);
            w = std::max(std::abs(v[2] - v[0]), v[4]);
            h = std::max(std::abs(v[3] - v[1]), v[4]);
        } else {
            x = v[0], y = v[1], w = v[2], h = v[3];
        }
        if (first->hasColour) under = first->colour;
    } else if (cv.width >= 700 && cv.height >= 700) {
        // Whole-window pictures carry their label at the top, where the
        // scenes place little.
        h = 140;
        maxSize = 40;
    }
    // Labels on narrow bands would only blur the picture.
    if (w < 14 || h < 9) return;
    // Keeps the text to a third of the box height but not below 8: a height of 60 allows 20.
    maxSize = std::min(maxSize, std::max(8, h / 3));
    // The weights add up to 1000, so luma stays within 0 to 255. Pure green gives 149 and so still
    // gets white ink, as does any colour with alpha 100 or less.
    int luma = (299 * under.r + 587 * under.g + 114 * under.b) / 1000;
    Colour ink = luma > 150 && under.a > 100 ? Colour{26, 26, 26, 255} : Colour{255, 255, 255, 255};
    if (spec.hasInk) ink = spec.ink;
    font.drawFitted(cv, x, y, w, h, spec.labelText, ink, maxSize);
}

}  // namespace assetgen
