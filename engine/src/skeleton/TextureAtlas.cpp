/*
 * Reads a text atlas line by line into pages and regions, and finds regions by name. The parser
 * remembers two things between lines: whether the next non-blank line names a page, and which
 * region is open. A blank line closes the region and makes the next line a page name; after that,
 * a line without a colon opens a region, and a line with one belongs to the open region or else to
 * the page header. Everything is collected in a local atlas, so a failed parse leaves the caller's
 * object as it was.
 */
#include "skeleton/TextureAtlas.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace kestrel::skeleton {
namespace {

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// "a, b, c" into exactly `count` integers.
bool integers(const std::string& value, int count, int* out) {
    // Empty parts, extra parts and trailing characters all fail: "1,,2", "12.5" and "3px" are
    // refused. On failure `out` may already hold the first numbers, so callers must not use it
    // then.
    std::stringstream in(value);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
        part = trim(part);
        if (n >= count || part.empty()) return false;
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
        // otherwise refuse a good number.
        errno = 0;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000) return false;
        out[n++] = static_cast<int>(v);
    }
    return n == count;
}

}  // namespace

bool TextureAtlas::parse(const std::string& text, TextureAtlas& out, std::string& error) {
    TextureAtlas atlas;
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    // Regions whose orig size is not given are as large as their packed size.
    std::vector<bool> hasOrig;
    int lineNumber = 0;
    // Sets the error and yields false, so a failing branch can return it directly. Blank lines are
    // counted too, so the number matches the text.
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (expectPage) {
            // The whole trimmed line is the name, even if it contains a colon.
            atlas.pages.push_back({line, 0, 0});
            expectPage = false;
            continue;
        }
        if (colon == std::string::npos) {
            if (atlas.pages.empty()) return bad("a region before any page");
            AtlasRegion r;
            r.name = line;
            r.page = static_cast<int>(atlas.pages.size()) - 1;
            atlas.regions.push_back(r);
            hasOrig.push_back(false);
            // The next push_back may move the vector's storage, so this pointer is taken anew for
            // each region. The open region is the last one, which is why hasOrig.back() below
            // refers to it.
            region = &atlas.regions.back();
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        if (!region) {
            // A page header; only the size matters here.
            if (key == "size") {
                if (!integers(value, 2, v)) return bad("a page size that is not two numbers");
                atlas.pages.back().width = v[0];
                atlas.pages.back().height = v[1];
            }
            continue;
        }
        if (key == "rotate") {
            region->rotate = value == "true" || value == "90";
        } else if (key == "xy") {
            if (!integers(value, 2, v)) return bad("xy is not two numbers");
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size") {
            if (!integers(value, 2, v) || v[0] < 0 || v[1] < 0) return bad("a bad region size");
            region->width = v[0];
            region->height = v[1];
        } else if (key == "bounds") {
            // Position and size in one line: "2, 4, 30, 40" puts a 30 x 40 region at (2, 4). Only
            // the size must not be negative.
            if (!integers(value, 4, v) || v[2] < 0 || v[3] < 0) return bad("bad bounds");
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "orig") {
            if (!integers(value, 2, v) || v[0] < 0 || v[1] < 0) return bad("a bad orig size");
            region->origWidth = v[0];
            region->origHeight = v[1];
            hasOrig.back() = true;
        } else if (key == "offset") {
            if (!integers(value, 2, v)) return bad("offset is not two numbers");
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "offsets") {
            if (!integers(value, 4, v) || v[2] < 0 || v[3] < 0) return bad("bad offsets");
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->origWidth = v[2];
            region->origHeight = v[3];
            hasOrig.back() = true;
        } else if (key == "index") {
            if (!integers(value, 1, v)) return bad("index is not a number");
            region->index = v[0];
        }
        // Other keys (split, pad, filter, ...) change nothing we draw.
    }
    if (atlas.pages.empty()) {
        error = "it names no page";
        return false;
    }
    // Done after the loop because the packed size may come later than the region's other keys. A
    // 30 x 40 region without orig gets an orig of 30 x 40.
    for (std::size_t i = 0; i < atlas.regions.size(); ++i) {
        if (hasOrig[i]) continue;
        atlas.regions[i].origWidth = atlas.regions[i].width;
        atlas.regions[i].origHeight = atlas.regions[i].height;
    }
    out = std::move(atlas);
    return true;
}

// Exact match; among equal names the first in the file wins. The pointer leads into `regions` and
// is valid only while that vector is unchanged.
const AtlasRegion* TextureAtlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace kestrel::skeleton
