#include "kestrel/TextRasterizer.h"

#include <ft2build.h>

#include "EngineHooks.h"
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"

#ifndef KESTREL_FALLBACK_FONT
#define KESTREL_FALLBACK_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
// Files separated by '|'.
#ifndef KESTREL_FALLBACK_CHAIN
#define KESTREL_FALLBACK_CHAIN                        \
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc|" \
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf"
#endif

namespace kestrel {
namespace {

std::vector<std::string> splitChain(const std::string& joined) {
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('|', start);
        if (end == std::string::npos) end = joined.size();
        if (end > start) files.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

struct Fonts {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    // Open faces by file; a file that would not open is remembered as null.
    std::map<std::string, FT_Face> faces;
    std::set<std::string> reported;
    std::string fallback = KESTREL_FALLBACK_FONT;
    std::vector<std::string> chain = splitChain(KESTREL_FALLBACK_CHAIN);
    // The chain's usable faces, opened when a text first needs them.
    bool chainOpened = false;
    std::vector<std::pair<std::string, FT_Face>> chainFaces;

    ~Fonts() { close(); }

    void close() {
        chainOpened = false;
        chainFaces.clear();
        for (auto& entry : faces)
            if (entry.second) FT_Done_Face(entry.second);
        faces.clear();
        if (library) FT_Done_FreeType(library);
        library = nullptr;
        libraryFailed = false;
    }

    // Nothing when the file cannot be read as a font; the reason in *why.
    FT_Face open(const std::string& path, std::string* why) {
        auto found = faces.find(path);
        if (found != faces.end()) {
            if (!found->second) *why = "not a readable font file";
            return found->second;
        }
        if (!library && !libraryFailed) libraryFailed = FT_Init_FreeType(&library) != 0;
        FT_Face face = nullptr;
        std::error_code ec;
        if (!library) {
            *why = "FreeType could not start";
        } else if (!std::filesystem::is_regular_file(path, ec)) {
            *why = "no such file";
        } else if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            *why = "not a readable font file";
        } else if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            face = nullptr;
            *why = "not a scalable font";
        }
        faces[path] = face;
        return face;
    }

    bool reportOnce(const std::string& key) { return reported.insert(key).second; }

    const std::vector<std::pair<std::string, FT_Face>>& openChain() {
        if (chainOpened) return chainFaces;
        chainOpened = true;
        std::string missing, key = "chain:";
        for (const std::string& file : chain) {
            key += file + "|";
            std::string why;
            if (FT_Face face = open(file, &why))
                chainFaces.emplace_back(file, face);
            else
                missing += (missing.empty() ? "\"" : ", \"") + file + "\" (" + why + ")";
        }
        // A machine without some of these fonts still draws everything else.
        if (!missing.empty() && reportOnce(key))
            KLOG("Fallback fonts skipped: %s; characters only they have draw as boxes",
                 missing.c_str());
        return chainFaces;
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

bool hasFontExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

std::string contentFile(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return Paths::contentPath(name);
}

// Code points of UTF-8 text; a broken sequence gives one U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int length = 0;
        char32_t cp = 0, minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2, cp = c & 0x1f, minimum = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3, cp = c & 0x0f, minimum = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4, cp = c & 0x07, minimum = 0x10000;
        }
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            if ((s[i + k] & 0xc0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        if (ok && (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += std::size_t(length);
        } else {
            out.push_back(0xfffd);
            ++i;
            while (i < n && (s[i] & 0xc0) == 0x80) ++i;
        }
    }
    return out;
}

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
    enum class Size { NotSet, Set, Failed } size = Size::NotSet;
    int ascent = 0, descent = 0, lineHeight = 0;
    bool used = false;

    bool setSize(float pixelSize) {
        if (size == Size::NotSet) {
            size = FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixelSize * 64)), 72, 72) == 0
                       ? Size::Set
                       : Size::Failed;
            if (size == Size::Set) {
                const FT_Size_Metrics& sm = face->size->metrics;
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

Texture* emptyTexture(TextMetrics* metrics) {
    if (metrics) {
        metrics->width = metrics->height = 1;
        metrics->lineCount = 0;
    }
    return Texture::createWithPixels(1, 1, {0}, "text");
}

}  // namespace

int TextMetrics::missingGlyphs() const {
    return int(std::count(glyphFaces.begin(), glyphFaces.end(), -1));
}

const std::string& TextMetrics::glyphFile(std::size_t i) const {
    static const std::string none;
    if (i >= glyphFaces.size() || glyphFaces[i] < 0 ||
        std::size_t(glyphFaces[i]) >= faceFiles.size())
        return none;
    return faceFiles[std::size_t(glyphFaces[i])];
}

const std::string& TextRasterizer::fallbackFont() { return fonts().fallback; }

const std::vector<std::string>& TextRasterizer::fallbackChain() { return fonts().chain; }

void TextRasterizer::setFallbackChain(std::vector<std::string> files) {
    Fonts& f = fonts();
    f.chain = std::move(files);
    f.chainOpened = false;
    f.chainFaces.clear();
}

void TextRasterizer::setFallbackFont(const std::string& path) {
    Fonts& f = fonts();
    f.fallback = path;
}

void EngineHooks::resetTextRasterizer() {
    Fonts& f = fonts();
    f.close();
    f.reported.clear();
}

std::string TextRasterizer::fontFile(const std::string& fontName) {
    Fonts& f = fonts();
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
    return f.fallback;
}

Texture* TextRasterizer::render(const std::string& utf8, const std::string& fontName,
                                float pixelSize, TextAlignment alignment, TextMetrics* metrics) {
    Fonts& f = fonts();
    if (metrics) *metrics = TextMetrics();

    // The named font, else the fallback; each refusal logged once.
    std::string file = fontFile(fontName);
    std::string why;
    FT_Face face = f.open(file, &why);
    bool fallback = file == f.fallback;
    if (!face && !fallback) {
        if (f.reportOnce("unreadable:" + file))
            KLOG("Font file \"%s\" cannot be used (%s); using the fallback font", file.c_str(),
                 why.c_str());
        file = f.fallback;
        fallback = true;
        face = f.open(file, &why);
    }
    if (!face) {
        if (f.reportOnce("nofont:" + fontName))
            KLOG(
                "No usable font for \"%s\": the fallback font \"%s\" cannot be used either (%s); "
                "its text draws nothing",
                fontName.c_str(), file.c_str(), why.c_str());
        return emptyTexture(metrics);
    }
    if (metrics) {
        metrics->fontFile = file;
        metrics->usedFallback = fallback;
    }

    if (!std::isfinite(pixelSize)) pixelSize = 1;
    pixelSize = std::clamp(pixelSize, 1.0f, 1024.0f);
    std::vector<Source> sources(1);
    sources[0].file = file;
    sources[0].face = face;
    if (!sources[0].setSize(pixelSize)) return emptyTexture(metrics);
    sources[0].used = true;

    const std::vector<char32_t> text = decodeUtf8(utf8);
    if (text.empty()) {
        Texture* t = emptyTexture(metrics);
        if (metrics) {
            metrics->ascent = sources[0].ascent;
            metrics->descent = sources[0].descent;
            metrics->lineHeight = sources[0].lineHeight;
            metrics->faceFiles = {file};
        }
        return t;
    }

    // The fallbacks join only when the first face lacks a character.
    bool chained = false;
    auto addFallbacks = [&] {
        chained = true;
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
        std::string ignored;
        if (FT_Face fallbackFace = f.open(f.fallback, &ignored)) add(f.fallback, fallbackFace);
        for (const auto& entry : f.openChain()) add(entry.first, entry.second);
    };
    // The source for a character and its glyph there; the first face's
    // missing glyph (index 0) when none has it.
    auto lookUp = [&](char32_t cp, std::size_t* source, FT_UInt* index) {
        *source = 0;
        *index = FT_Get_Char_Index(sources[0].face, FT_ULong(cp));
        if (*index) return true;
        if (!chained) addFallbacks();
        for (std::size_t k = 1; k < sources.size(); ++k) {
            if (sources[k].size == Source::Size::Failed) continue;
            const FT_UInt found = FT_Get_Char_Index(sources[k].face, FT_ULong(cp));
            if (found && sources[k].setSize(pixelSize)) {
                *source = k;
                *index = found;
                return true;
            }
        }
        return false;
    };

    // Lay out each line from x = 0 on its own baseline; the line spacing
    // and alignment follow once every face the text uses is known.
    std::vector<Glyph> glyphs;
    std::vector<std::pair<std::size_t, std::size_t>> lineGlyphs;  // [first, end) into glyphs
    std::vector<int> lineWidths;
    std::vector<int> glyphSources;  // per character laid out; -1 when missing
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != U'\n') ++end;
        const int line = int(lineWidths.size());
        const std::size_t first = glyphs.size();
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        std::size_t previousSource = 0;
        for (std::size_t i = start; i < end; ++i) {
            const char32_t cp = text[i] == U'\t' ? U' ' : text[i];
            if (cp < 0x20 || cp == 0x7f) continue;
            std::size_t sourceIndex = 0;
            FT_UInt index = 0;
            const bool found = lookUp(cp, &sourceIndex, &index);
            glyphSources.push_back(found ? int(sourceIndex) : -1);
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
                glyphs.push_back(std::move(g));
            }
            pen += slot->advance.x;
        }
        lineWidths.push_back(int(std::ceil(pen / 64.0)));
        lineGlyphs.emplace_back(first, glyphs.size());
        start = end + 1;
    }

    // Every face's metrics are at the same pixel size, so the tallest and
    // deepest of those used make room for all on the common baseline.
    int ascent = 0, descent = 0, lineHeight = 0;
    for (const Source& s : sources) {
        if (!s.used) continue;
        ascent = std::max(ascent, s.ascent);
        descent = std::max(descent, s.descent);
        lineHeight = std::max(lineHeight, s.lineHeight);
    }
    lineHeight = std::max(lineHeight, ascent + descent);
    for (Glyph& g : glyphs) g.y += ascent + g.line * lineHeight;

    const int lineCount = int(lineWidths.size());
    const int widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    int minX = 0, minY = 0, maxX = widest, maxY = lineCount * lineHeight;
    for (int line = 0; line < lineCount; ++line) {
        const int slack = widest - lineWidths[std::size_t(line)];
        const int shift = alignment == TextAlignment::Left     ? 0
                          : alignment == TextAlignment::Center ? slack / 2
                                                               : slack;
        for (std::size_t i = lineGlyphs[std::size_t(line)].first;
             i < lineGlyphs[std::size_t(line)].second; ++i) {
            Glyph& g = glyphs[i];
            g.x += shift;
            minX = std::min(minX, g.x);
            minY = std::min(minY, g.y);
            maxX = std::max(maxX, g.x + g.width);
            maxY = std::max(maxY, g.y + g.height);
        }
    }
    // Ink that reaches past the advance (overhangs, tall accents) widens the
    // texture rather than being cut.
    const int width = std::clamp(maxX - minX, 1, Image::kMaxSide);
    const int height = std::clamp(maxY - minY, 1, Image::kMaxSide);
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
    if (metrics) {
        metrics->width = width;
        metrics->height = height;
        metrics->ascent = ascent;
        metrics->descent = descent;
        metrics->lineHeight = lineHeight;
        metrics->lineCount = lineCount;
        metrics->lineWidths = lineWidths;
        metrics->baseline = ascent - minY;
        // Only the faces that gave glyphs, renumbered in chain order.
        std::vector<int> renumbered(sources.size(), -1);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            if (!sources[k].used) continue;
            renumbered[k] = int(metrics->faceFiles.size());
            metrics->faceFiles.push_back(sources[k].file);
        }
        metrics->glyphFaces.reserve(glyphSources.size());
        for (int k : glyphSources)
            metrics->glyphFaces.push_back(k < 0 ? -1 : renumbered[std::size_t(k)]);
    }
    return Texture::createWithPixels(width, height, std::move(pixels), "text:" + fontName);
}

}  // namespace kestrel
