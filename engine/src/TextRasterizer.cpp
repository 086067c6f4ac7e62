#include "kestrel/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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

namespace kestrel {
namespace {

struct Fonts {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    // Open faces by file; a file that would not open is remembered as null.
    std::map<std::string, FT_Face> faces;
    std::set<std::string> reported;
    std::string fallback = KESTREL_FALLBACK_FONT;

    ~Fonts() { close(); }

    void close() {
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
    int x = 0, y = 0;  // of the bitmap's top left; y from the first line's top
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

Texture* emptyTexture(TextMetrics* metrics) {
    if (metrics) {
        metrics->width = metrics->height = 1;
        metrics->lineCount = 0;
    }
    return Texture::createWithPixels(1, 1, {0}, "text");
}

}  // namespace

const std::string& TextRasterizer::fallbackFont() { return fonts().fallback; }

void TextRasterizer::setFallbackFont(const std::string& path) {
    Fonts& f = fonts();
    f.fallback = path;
}

void TextRasterizer::reset() {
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
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixelSize * 64)), 72, 72) != 0)
        return emptyTexture(metrics);
    const FT_Size_Metrics& sm = face->size->metrics;
    const int ascent = int(std::ceil(sm.ascender / 64.0));
    const int descent = int(std::ceil(-sm.descender / 64.0));
    const int lineHeight = std::max(int(std::ceil(sm.height / 64.0)), ascent + descent);

    const std::vector<char32_t> text = decodeUtf8(utf8);
    if (text.empty()) {
        Texture* t = emptyTexture(metrics);
        if (metrics) {
            metrics->ascent = ascent;
            metrics->descent = descent;
            metrics->lineHeight = lineHeight;
        }
        return t;
    }

    // Lay out each line from x = 0 on its own baseline, then align.
    std::vector<Glyph> glyphs;
    std::vector<std::pair<std::size_t, std::size_t>> lineGlyphs;  // [first, end) into glyphs
    std::vector<int> lineWidths;
    const bool kerning = FT_HAS_KERNING(face);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != U'\n') ++end;
        const int baseline = ascent + int(lineWidths.size()) * lineHeight;
        const std::size_t first = glyphs.size();
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (std::size_t i = start; i < end; ++i) {
            const char32_t cp = text[i] == U'\t' ? U' ' : text[i];
            if (cp < 0x20 || cp == 0x7f) continue;
            const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
            if (kerning && previous && index) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                    pen += delta.x;
            }
            previous = index;
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) continue;
            FT_GlyphSlot slot = face->glyph;
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
                slot->bitmap.rows > 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                Glyph g;
                g.x = int(std::lround(pen / 64.0)) + slot->bitmap_left;
                g.y = baseline - slot->bitmap_top;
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
    }
    return Texture::createWithPixels(width, height, std::move(pixels), "text:" + fontName);
}

}  // namespace kestrel
