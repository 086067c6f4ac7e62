#pragma once

#include <string>
#include <vector>

namespace kestrel::skeleton {

struct AtlasPage {
    // The page picture, named relative to the atlas file's folder.
    std::string name;
    // As the atlas gives it; 0 when it does not.
    int width = 0, height = 0;
};

// Pixel positions on the page, origin top left. The packed picture may have
// lost its blank margins: orig is the size before packing and offset where
// the packed part sat in it, from the bottom left.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int origWidth = 0, origHeight = 0;
    int offsetX = 0, offsetY = 0;
    // Stored on the page turned a quarter turn clockwise: it covers height x
    // width pixels there.
    bool rotate = false;
    int index = -1;
};

// A text atlas: pages, each a picture name with a few header lines, and the
// regions packed on them.
class TextureAtlas {
  public:
    // False, with the reason in `error`, when there is no page, a region comes
    // before any page, or a number cannot be read.
    static bool parse(const std::string& text, TextureAtlas& out, std::string& error);

    const AtlasRegion* findRegion(const std::string& name) const;

    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
};

}  // namespace kestrel::skeleton
