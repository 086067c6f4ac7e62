#pragma once

// One strand of the default hairdo: where its root sits on the head and how
// it hangs there at the start of every visit.
struct HairdoRow {
    float x, y;      // root point, design units
    float rotation;  // degrees clockwise from straight up
    float length;    // vertical scale: 1 is the whole strand picture
    int style;       // 1 straight, 2 curl, 3 soft curl
};

// The girl's hair as every visit starts it. The table is made by
// tools/hairdo/make_default_hairdo.py.
class DefaultHairdo {
  public:
    static constexpr int kFrontCount = 169;
    static constexpr int kBackCount = 103;

    static const HairdoRow kFront[kFrontCount];
    static const HairdoRow kBack[kBackCount];
};
