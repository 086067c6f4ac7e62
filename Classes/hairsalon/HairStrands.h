#pragma once

#include <array>
#include <vector>

#include "hairsalon/DefaultHairdo.h"
#include "kestrel/Color.h"
#include "kestrel/Geometry.h"

namespace kestrel {
class Layer;
class Sprite;
}  // namespace kestrel

// The girl's hair: 169 front strands over her face and 103 back strands
// behind it, each a sprite hanging from a fixed root whose attributes carry
// its whole state (rotation, length as the vertical scale, width 0.04 when
// shaved, picture by style, tint, visibility, z). Strands are made once per
// visit and never added or deleted, only changed.
class HairStrands {
  public:
    static constexpr int kCapacity = 500;
    static constexpr int kRotationRecords = 300;
    static_assert(DefaultHairdo::kFrontCount <= kRotationRecords &&
                      DefaultHairdo::kBackCount <= kRotationRecords,
                  "every strand needs a rotation record");
    static_assert(kRotationRecords <= kCapacity, "records beyond the strands");

    enum HairStyle { Straight = 1, Curl = 2, SoftCurl = 3 };
    static const char* stillPicture(int style);
    static const char* secondPicture(int style);

    static constexpr float kShavedScale = 0.04f;
    static constexpr kestrel::Color3 kNaturalColor{236, 188, 147};

    // One strand as the tools see it.
    struct Strand {
        kestrel::Sprite* sprite;
        int& style;
        float& previousRotation;
        bool front;
        int index;
    };

    // Builds the strands on the layer, front first, straight and untinted.
    void create(kestrel::Layer* layer);
    // The default hairdo: style, rotation and length from the table's rows;
    // the z order stays.
    void SetDefaultHait();
    // Stores every strand's rotation as the turning tools' reference.
    void SetPreviousRotation();

    int frontCount() const { return static_cast<int>(PositionsFrontHair.size()); }
    int backCount() const { return static_cast<int>(PositionsBackHair.size()); }
    kestrel::Sprite* front(int k) const { return FrontHair[k]; }
    kestrel::Sprite* back(int k) const { return BackHair[k]; }
    int frontStyle(int k) const { return isFrontHairStraight[k]; }
    int backStyle(int k) const { return isBackHairStraight[k]; }
    float previousFront(int k) const { return PreviousRotationFront[k]; }
    float previousBack(int k) const { return PreviousRotationBack[k]; }

    // Every strand, front ones first, each side in index order: to the
    // lists' sizes, never over the arrays' capacity.
    template <class F>
    void forEach(F&& visit) {
        for (int k = 0; k < frontCount(); ++k)
            visit(Strand{FrontHair[k], isFrontHairStraight[k], PreviousRotationFront[k], true, k});
        for (int k = 0; k < backCount(); ++k)
            visit(Strand{BackHair[k], isBackHairStraight[k], PreviousRotationBack[k], false, k});
    }
    template <class F>
    void forEachFront(F&& visit) {
        for (int k = 0; k < frontCount(); ++k)
            visit(Strand{FrontHair[k], isFrontHairStraight[k], PreviousRotationFront[k], true, k});
    }
    template <class F>
    void forEachBack(F&& visit) {
        for (int k = 0; k < backCount(); ++k)
            visit(Strand{BackHair[k], isBackHairStraight[k], PreviousRotationBack[k], false, k});
    }

    // The point (in the layer's space) lies on the strand as it is drawn now,
    // with its rotation and length. A strand cut to nothing holds no point.
    static bool isHit(const kestrel::Sprite* strand, kestrel::Point point);
    // Not shaved to stubble.
    static bool isUnshaved(const kestrel::Sprite* strand);
    // The style's still picture on the strand, through the texture cache.
    static void showStyle(kestrel::Sprite* strand, int style);

  private:
    std::vector<kestrel::Point> PositionsFrontHair;
    std::vector<kestrel::Point> PositionsBackHair;
    std::array<kestrel::Sprite*, kCapacity> FrontHair{};
    std::array<kestrel::Sprite*, kCapacity> BackHair{};
    std::array<int, kCapacity> isFrontHairStraight{};
    std::array<int, kCapacity> isBackHairStraight{};
    std::array<float, kRotationRecords> PreviousRotationFront{};
    std::array<float, kRotationRecords> PreviousRotationBack{};
};
