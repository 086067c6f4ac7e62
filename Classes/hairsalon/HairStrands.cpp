/*
 * Creates the strand sprites and sets them to the default hairdo, and answers questions about
 * single strands. create must run first, because the root lists it fills give the counts that
 * every loop over the strands uses. SetDefaultHait then writes styles, rotations and lengths, and
 * ends by recording the rotations as the reference for later turning.
 */
#include "hairsalon/HairStrands.h"

#include "kestrel/Layer.h"
#include "kestrel/Sprite.h"
#include "kestrel/TextureCache.h"

using namespace kestrel;

namespace {
// The design resolution is fixed, so the window factors are 1.
constexpr float POSX = 1.0f;
constexpr float POSY = 1.0f;
// Just above kShavedScale: a shaved strand at 0.04 fails the test, one at its starting width of 1
// passes.
constexpr float kUnshavedAbove = 0.05f;

constexpr Point kFrontAnchor(0.5f, 0.05f);
constexpr Point kBackAnchor(0.5f, 0.04f);
// The face parts lie at z 1, between the two layers of hair.
constexpr int kFrontZ = 2;
constexpr int kBackZ = 0;

struct StylePictures {
    const char* still;
    const char* second;
};
constexpr StylePictures kStylePictures[] = {
    {"Straight_Hair_1.png", "Straight_Hair_2.png"},
    {"Curl_Hair_1.png", "Curl_Hair_2.png"},
    {"Soft_Curl_Hair_1.png", "Soft_Curl_Hair_2.png"},
};

// A style code outside 1..3 shows as straight rather than reading past the table.
const StylePictures& picturesOf(int style) {
    // Style 3 reads entry 2; a style of 0 or 7 reads entry 0.
    return kStylePictures[(style >= 1 && style <= 3) ? style - 1 : 0];
}
}  // namespace

const char* HairStrands::stillPicture(int style) { return picturesOf(style).still; }
const char* HairStrands::secondPicture(int style) { return picturesOf(style).second; }

void HairStrands::create(Layer* layer) {
    // Emptied first so that a repeated call does not lengthen the lists and with them frontCount
    // and backCount.
    PositionsFrontHair.clear();
    PositionsBackHair.clear();
    for (const HairdoRow& row : DefaultHairdo::kFront)
        PositionsFrontHair.push_back(Point(row.x * POSX, row.y * POSY));
    for (const HairdoRow& row : DefaultHairdo::kBack)
        PositionsBackHair.push_back(Point(row.x * POSX, row.y * POSY));

    auto make = [layer](const Point& root, Point anchor, int z) {
        Sprite* strand = Sprite::create(stillPicture(Straight));
        strand->setPosition(root);
        strand->setScale(POSX, POSY);
        strand->setAnchorPoint(anchor);
        strand->setColor(kNaturalColor);
        layer->addChild(strand, z);
        return strand;
    };
    // The count is the size of the list filled above, so this loop would make nothing if it ran
    // earlier. The arrays keep plain pointers to sprites that are children of the layer.
    for (int k = 0; k < frontCount(); ++k) {
        FrontHair[k] = make(PositionsFrontHair[k], kFrontAnchor, kFrontZ);
        isFrontHairStraight[k] = Straight;
    }
    for (int k = 0; k < backCount(); ++k) {
        BackHair[k] = make(PositionsBackHair[k], kBackAnchor, kBackZ);
        isBackHairStraight[k] = Straight;
    }
}

void HairStrands::SetDefaultHait() {
    forEach([](const Strand& strand) {
        const HairdoRow& row =
            strand.front ? DefaultHairdo::kFront[strand.index] : DefaultHairdo::kBack[strand.index];
        // Strand holds references, so this writes into the style array even though the strand
        // itself is const.
        strand.style = row.style;
        strand.sprite->setRotation(row.rotation);
        // Only the vertical scale is set; width, tint and visibility stay as they were.
        strand.sprite->setScaleY(row.length * POSY);
    });
    forEach([](const Strand& strand) { showStyle(strand.sprite, strand.style); });
    SetPreviousRotation();
}

void HairStrands::SetPreviousRotation() {
    forEach([](const Strand& strand) { strand.previousRotation = strand.sprite->getRotation(); });
}

bool HairStrands::isHit(const Sprite* strand, Point point) {
    const AffineTransform toParent = strand->nodeToParentTransform();
    // Cut to nothing: no inverse, and nothing drawn to touch.
    if (!toParent.invertible()) return false;
    // Taking the point back into the strand's own space undoes rotation and length at once, so a
    // plain box test is enough. On an upright strand of length 0.5, a point 30 units above the
    // bottom edge becomes a local y of 60.
    const Point local = toParent.inverse().apply(point);
    const Size& size = strand->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool HairStrands::isUnshaved(const Sprite* strand) { return strand->getScale() > kUnshavedAbove; }

void HairStrands::showStyle(Sprite* strand, int style) {
    strand->setTexture(TextureCache::shared().addImage(stillPicture(style)));
}
