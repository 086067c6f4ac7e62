#include "kestrel/TextRasterizer.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "EngineHooks.h"
#include "FontCache.h"
#include "Utf8.h"
#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"

namespace kestrel {
namespace {

// The dot must come after the last slash: "fonts.v2/Title" has no extension. Case does not matter,
// so "Title.TTF" counts.
bool hasFontExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// An absolute path is used as it stands; other names are looked up through the content folder.
std::string contentFile(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return Paths::contentPath(name);
}

// Holds its own copy of the pixels, because FreeType reuses a face's glyph slot for the next glyph
// loaded.
struct Glyph {
    int x = 0, y = 0;  // of the bitmap's top left; y from the line's baseline
    int line = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// A face that may give glyphs to the text being drawn, with its line metrics
// at the text's size once it is set.
struct Source {
    std::string file;
    FT_Face face = nullptr;
    FT_Int32 loadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
    // Three states, so that a face which refused the size is not asked again.
    enum class Size { NotSet, Set, Failed } size = Size::NotSet;
    int ascent = 0, descent = 0, lineHeight = 0;
    bool used = false;

    // The first result sticks and a later size would be ignored, so a Source serves a single
    // render call.
    bool setSize(float pixelSize) {
        if (size == Size::NotSet) {
            // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 24 pixels are
            // passed as 1536.
            size = FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixelSize * 64)), 72, 72) == 0
                       ? Size::Set
                       : Size::Failed;
            if (size == Size::Set) {
                const FT_Size_Metrics& sm = face->size->metrics;
                // Metrics are in 1/64 pixel as well. The descender is negative below the baseline,
                // so it is negated to give a depth. Rounding up keeps ink from being short of
                // room.
                ascent = int(std::ceil(sm.ascender / 64.0));
                descent = int(std::ceil(-sm.descender / 64.0));
                lineHeight = std::max(int(std::ceil(sm.height / 64.0)), ascent + descent);
            }
        }
        return size == Size::Set;
    }
};

// Whether the loaded glyph's ink could land inside the largest texture, for
// any alignment and whatever the other faces add to the line spacing: both
// only move ink right and down. Its edges are taken a pixel wide of its box.
bool mayShow(FT_GlyphSlot slot, FT_Pos pen, int line, const Source& first) {
    // These bitmap values suit glyphs that are already pictures; an outline is measured below,
    // before the cost of rendering it.
    double left = slot->bitmap_left, top = slot->bitmap_top;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        left = std::floor(box.xMin / 64.0) - 1;
        top = std::ceil(box.yMax / 64.0) + 1;
    }
    const double x = std::round(pen / 64.0) + left;
    const double y = -top + first.ascent + double(line) * first.lineHeight;
    return x < Image::kMaxSide && y < Image::kMaxSide;
}

// A single transparent pixel, so that text which cannot be drawn does not need a null texture to
// say so. Other metrics fields keep what the caller has set.
Texture* emptyTexture(TextMetrics* metrics) {
    if (metrics) {
        metrics->width = metrics->height = 1;
        metrics->lineCount = 0;
    }
    return Texture::createWithPixels(1, 1, {0}, "text");
}

// --- face choice ---

// The named font, else the fallback; each refusal logged once. Nothing when
// neither can be used.
FT_Face chooseFace(const std::string& fontName, std::string* file, bool* fallback) {
    FontCache& f = FontCache::shared();
    *file = TextRasterizer::fontFile(fontName);
    std::string why;
    FT_Face face = f.open(*file, &why);
    *fallback = *file == f.fallback();
    if (!face && !*fallback) {
        if (f.reportOnce("unreadable:" + *file))
            KLOG("Font file \"%s\" cannot be used (%s); using the fallback font", file->c_str(),
                 why.c_str());
        *file = f.fallback();
        *fallback = true;
        face = f.open(*file, &why);
    }
    if (!face && f.reportOnce("nofont:" + fontName))
        KLOG(
            "No usable font for \"%s\": the fallback font \"%s\" cannot be used either (%s); "
            "its text draws nothing",
            fontName.c_str(), file->c_str(), why.c_str());
    return face;
}

// The faces a text draws from: the chosen one first. The fallback font and
// the chain join only when it lacks a character.
class Faces {
  public:
    Faces(const std::string& file, FT_Face face, float pixelSize) : pixelSize_(pixelSize) {
        sources.resize(1);
        sources[0].file = file;
        sources[0].face = face;
    }

    // The source for a character and its glyph there; the first face's
    // missing glyph (index 0) when none has it.
    bool lookUp(char32_t cp, std::size_t* source, FT_UInt* index) {
        *source = 0;
        *index = FT_Get_Char_Index(sources[0].face, FT_ULong(cp));
        if (*index) return true;
        if (!chained_) addFallbacks();
        for (std::size_t k = 1; k < sources.size(); ++k) {
            if (sources[k].size == Source::Size::Failed) continue;
            const FT_UInt found = FT_Get_Char_Index(sources[k].face, FT_ULong(cp));
            if (found && sources[k].setSize(pixelSize_)) {
                *source = k;
                *index = found;
                return true;
            }
        }
        return false;
    }

    std::vector<Source> sources;

  private:
    void addFallbacks() {
        chained_ = true;
        auto add = [&](const std::string& path, FT_Face fallbackFace) {
            for (const Source& s : sources)
                if (s.face == fallbackFace) return;
            Source s;
            s.file = path;
            s.face = fallbackFace;
            // Bitmap strikes of CJK fonts can be one bit deep; outlines
            // always give coverage.
            s.loadFlags |= FT_LOAD_NO_BITMAP;
            sources.push_back(std::move(s));
        };
        FontCache& f = FontCache::shared();
        std::string ignored;
        if (FT_Face fallbackFace = f.open(f.fallback(), &ignored)) add(f.fallback(), fallbackFace);
        for (const auto& entry : f.openChain()) add(entry.first, entry.second);
    }

    float pixelSize_;
    bool chained_ = false;
};

// --- layout ---

struct Layout {
    std::vector<Glyph> glyphs;
    std::vector<std::pair<std::size_t, std::size_t>> lineGlyphs;  // [first, end) into glyphs
    std::vector<int> lineWidths;
    std::vector<int> glyphSources;  // per character laid out; -1 when missing
};

// Each line from x = 0 on its own baseline; the line spacing and alignment
// follow once every face the text uses is known.
Layout layOut(const std::vector<char32_t>& text, Faces& faces) {
    Layout out;
    std::vector<Source>& sources = faces.sources;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != U'\n') ++end;
        const int line = int(out.lineWidths.size());
        const std::size_t first = out.glyphs.size();
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        std::size_t previousSource = 0;
        for (std::size_t i = start; i < end; ++i) {
            const char32_t cp = text[i] == U'\t' ? U' ' : text[i];
            if (cp < 0x20 || cp == 0x7f) continue;
            std::size_t sourceIndex = 0;
            FT_UInt index = 0;
            const bool found = faces.lookUp(cp, &sourceIndex, &index);
            out.glyphSources.push_back(found ? int(sourceIndex) : -1);
            Source& source = sources[sourceIndex];
            source.used = true;
            // Kerning pairs hold only within one face.
            if (previousSource != sourceIndex) previous = 0;
            if (FT_HAS_KERNING(source.face) && previous && index) {
                FT_Vector delta;
                if (FT_Get_Kerning(source.face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                    pen += delta.x;
            }
            previous = index;
            previousSource = sourceIndex;
            if (FT_Load_Glyph(source.face, index, source.loadFlags) != 0) continue;
            FT_GlyphSlot slot = source.face->glyph;
            // Ink that cannot reach the texture is neither drawn nor kept:
            // a long text at a large size would otherwise hold every glyph's
            // picture at once. Its advance still counts.
            if (mayShow(slot, pen, line, sources[0]) &&
                FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
                slot->bitmap.rows > 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                Glyph g;
                g.x = int(std::lround(pen / 64.0)) + slot->bitmap_left;
                g.y = -slot->bitmap_top;
                g.line = line;
                g.width = int(slot->bitmap.width);
                g.height = int(slot->bitmap.rows);
                g.coverage.resize(std::size_t(g.width) * g.height);
                for (int row = 0; row < g.height; ++row) {
                    const unsigned char* src =
                        slot->bitmap.buffer + std::ptrdiff_t(row) * slot->bitmap.pitch;
                    std::copy(src, src + g.width,
                              g.coverage.begin() + std::ptrdiff_t(row) * g.width);
                }
                out.glyphs.push_back(std::move(g));
            }
            pen += slot->advance.x;
        }
        out.lineWidths.push_back(int(std::ceil(pen / 64.0)));
        out.lineGlyphs.emplace_back(first, out.glyphs.size());
        start = end + 1;
    }
    return out;
}

struct LineMetrics {
    int ascent = 0, descent = 0, lineHeight = 0;
};

// Every face's metrics are at the same pixel size, so the tallest and
// deepest of those used make room for all on the common baseline.
LineMetrics lineMetrics(const std::vector<Source>& sources) {
    LineMetrics m;
    for (const Source& s : sources) {
        if (!s.used) continue;
        m.ascent = std::max(m.ascent, s.ascent);
        m.descent = std::max(m.descent, s.descent);
        m.lineHeight = std::max(m.lineHeight, s.lineHeight);
    }
    m.lineHeight = std::max(m.lineHeight, m.ascent + m.descent);
    return m;
}

// What the glyphs cover once placed, the advances included.
struct Bounds {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Puts each line on its baseline and aligns it within the widest.
Bounds place(Layout& layout, const LineMetrics& lines, TextAlignment alignment) {
    for (Glyph& g : layout.glyphs) g.y += lines.ascent + g.line * lines.lineHeight;
    const int lineCount = int(layout.lineWidths.size());
    const int widest = *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
    Bounds b{0, 0, widest, lineCount * lines.lineHeight};
    for (int line = 0; line < lineCount; ++line) {
        const int slack = widest - layout.lineWidths[std::size_t(line)];
        const int shift = alignment == TextAlignment::Left     ? 0
                          : alignment == TextAlignment::Center ? slack / 2
                                                               : slack;
        for (std::size_t i = layout.lineGlyphs[std::size_t(line)].first;
             i < layout.lineGlyphs[std::size_t(line)].second; ++i) {
            Glyph& g = layout.glyphs[i];
            g.x += shift;
            b.minX = std::min(b.minX, g.x);
            b.minY = std::min(b.minY, g.y);
            b.maxX = std::max(b.maxX, g.x + g.width);
            b.maxY = std::max(b.maxY, g.y + g.height);
        }
    }
    return b;
}

// --- compositing ---

// White pixels with the coverage as alpha, (minX, minY) at the top left.
std::vector<uint32_t> composite(const std::vector<Glyph>& glyphs, int minX, int minY, int width,
                                int height) {
    std::vector<uint32_t> pixels(std::size_t(width) * height, 0);
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < g.height; ++row) {
            const int y = g.y - minY + row;
            if (y < 0 || y >= height) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = g.x - minX + col;
                if (x < 0 || x >= width) continue;
                uint32_t& p = pixels[std::size_t(y) * width + x];
                // Overlapping glyphs keep the stronger coverage.
                const uint32_t a =
                    std::max<uint32_t>(p >> 24, g.coverage[std::size_t(row) * g.width + col]);
                p = a << 24 | a << 16 | a << 8 | a;
            }
        }
    }
    return pixels;
}

// --- metrics ---

void fillMetrics(TextMetrics& metrics, const Layout& layout, const std::vector<Source>& sources,
                 const LineMetrics& lines, int width, int height, int minY) {
    metrics.width = width;
    metrics.height = height;
    metrics.ascent = lines.ascent;
    metrics.descent = lines.descent;
    metrics.lineHeight = lines.lineHeight;
    metrics.lineCount = int(layout.lineWidths.size());
    metrics.lineWidths = layout.lineWidths;
    metrics.baseline = lines.ascent - minY;
    // Only the faces that gave glyphs, renumbered in chain order.
    std::vector<int> renumbered(sources.size(), -1);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (!sources[k].used) continue;
        renumbered[k] = int(metrics.faceFiles.size());
        metrics.faceFiles.push_back(sources[k].file);
    }
    metrics.glyphFaces.reserve(layout.glyphSources.size());
    for (int k : layout.glyphSources)
        metrics.glyphFaces.push_back(k < 0 ? -1 : renumbered[std::size_t(k)]);
}

}  // namespace

int TextMetrics::missingGlyphs() const {
    return int(std::count(glyphFaces.begin(), glyphFaces.end(), -1));
}

// Returns a reference, so the empty answer is a static string that outlives the call. It covers an
// index out of range and a missing glyph alike.
const std::string& TextMetrics::glyphFile(std::size_t i) const {
    static const std::string none;
    if (i >= glyphFaces.size() || glyphFaces[i] < 0 ||
        std::size_t(glyphFaces[i]) >= faceFiles.size())
        return none;
    return faceFiles[std::size_t(glyphFaces[i])];
}

const std::string& TextRasterizer::fallbackFont() { return FontCache::shared().fallback(); }

const std::vector<std::string>& TextRasterizer::fallbackChain() {
    return FontCache::shared().chain();
}

void TextRasterizer::setFallbackChain(std::vector<std::string> files) {
    FontCache::shared().setChain(std::move(files));
}

void TextRasterizer::setFallbackFont(const std::string& path) {
    FontCache::shared().setFallback(path);
}

void EngineHooks::resetTextRasterizer() {
    FontCache& f = FontCache::shared();
    f.close();
    f.forgetReports();
}

std::string TextRasterizer::fontFile(const std::string& fontName) {
    FontCache& f = FontCache::shared();
    std::vector<std::string> tried;
    if (hasFontExtension(fontName)) {
        tried.push_back(fontName);
    } else {
        tried.push_back(fontName + ".ttf");
        tried.push_back(fontName + ".otf");
    }
    for (const std::string& name : tried) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(contentFile(name), ec)) return contentFile(name);
    }
    if (f.reportOnce("missing:" + fontName)) {
        std::string list;
        for (const std::string& name : tried) list += (list.empty() ? "\"" : ", \"") + name + "\"";
        KLOG("Font \"%s\" is not in the content folder (looked for %s); using the fallback font",
             fontName.c_str(), list.c_str());
    }
    return f.fallback();
}

Texture* TextRasterizer::render(const std::string& utf8, const std::string& fontName,
                                float pixelSize, TextAlignment alignment, TextMetrics* metrics) {
    if (metrics) *metrics = TextMetrics();
    std::string file;
    bool fallback = false;
    FT_Face face = chooseFace(fontName, &file, &fallback);
    if (!face) return emptyTexture(metrics);
    if (metrics) {
        metrics->fontFile = file;
        metrics->usedFallback = fallback;
    }

    if (!std::isfinite(pixelSize)) pixelSize = 1;
    pixelSize = std::clamp(pixelSize, 1.0f, 1024.0f);
    Faces faces(file, face, pixelSize);
    if (!faces.sources[0].setSize(pixelSize)) return emptyTexture(metrics);
    faces.sources[0].used = true;

    const std::vector<char32_t> text = Utf8::decode(utf8);
    if (text.empty()) {
        Texture* t = emptyTexture(metrics);
        if (metrics) {
            metrics->ascent = faces.sources[0].ascent;
            metrics->descent = faces.sources[0].descent;
            metrics->lineHeight = faces.sources[0].lineHeight;
            metrics->faceFiles = {file};
        }
        return t;
    }

    Layout layout = layOut(text, faces);
    const LineMetrics lines = lineMetrics(faces.sources);
    const Bounds bounds = place(layout, lines, alignment);
    // Ink that reaches past the advance (overhangs, tall accents) widens the
    // texture rather than being cut.
    const int width = std::clamp(bounds.maxX - bounds.minX, 1, Image::kMaxSide);
    const int height = std::clamp(bounds.maxY - bounds.minY, 1, Image::kMaxSide);
    std::vector<uint32_t> pixels =
        composite(layout.glyphs, bounds.minX, bounds.minY, width, height);
    if (metrics) fillMetrics(*metrics, layout, faces.sources, lines, width, height, bounds.minY);
    return Texture::createWithPixels(width, height, std::move(pixels), "text:" + fontName);
}

}  // namespace kestrel
