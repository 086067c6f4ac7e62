/*
 * Pins the two tables that describe the default hairdo, and checks that the salon builds its
 * strands from them. The table tests only read constant data and look at it from several sides:
 * outer limits, runs of indices, counts, and some rows in full, so a changed or shifted row is
 * likely to break more than one of them. Row order matters, because the checks address strands by
 * index. The scene test at the end spoils the strands of one visit and compares those of the next
 * with the tables, field by field.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SalonFixture.h"
#include "hairsalon/DefaultHairdo.h"
#include "kestrel/Texture.h"

using namespace kestrel;

namespace {
using Rows = std::vector<HairdoRow>;
Rows frontRows() {
    return Rows(std::begin(DefaultHairdo::kFront), std::end(DefaultHairdo::kFront));
}
Rows backRows() { return Rows(std::begin(DefaultHairdo::kBack), std::end(DefaultHairdo::kBack)); }

// Both ends belong to the span, so {84, 84} means row 84 alone.
struct Span {
    int from, to;
};
// An index in none of the spans gives false, and the callers treat that as a class of its own.
bool inSpans(int k, const std::vector<Span>& spans) {
    for (const Span& s : spans)
        if (k >= s.from && k <= s.to) return true;
    return false;
}
}  // namespace

TEST(DefaultHairdo, RootsKeepToTheHead) {
    const Rows front = frontRows(), back = backRows();
    // The sizes are ASSERTs because the loops and named rows below index up to 168 and 102.
    ASSERT_EQ(front.size(), 169u);
    ASSERT_EQ(back.size(), 103u);
    float fyMax = 0;
    for (const HairdoRow& r : front) {
        EXPECT_GE(r.x, 145.45f);
        EXPECT_LE(r.x, 615.63f);
        EXPECT_GE(r.y, 586.78f);
        EXPECT_LE(r.y, 807.44f);
        fyMax = std::max(fyMax, r.y);
    }
    // Rows 21 to 23 share the greatest height; the next loop requires every other front row to lie
    // strictly below it.
    for (int k = 21; k <= 23; ++k) {
        EXPECT_FLOAT_EQ(front[k].y, fyMax) << k;
        EXPECT_GE(front[k].x, 364.06f);
        EXPECT_LE(front[k].x, 391.08f);
    }
    for (int k = 0; k < 169; ++k) {
        if (k < 21 || k > 23) {
            EXPECT_LT(front[k].y, 807.44f) << k;
        }
    }
    EXPECT_FLOAT_EQ(front[21].x, 364.06f);
    EXPECT_FLOAT_EQ(front[23].x, 391.08f);

    struct Named {
        // Refers into the local copies front and back, which stay unchanged for as long as the
        // list is used.
        const HairdoRow& row;
        float x, y;
    };
    const Named named[] = {
        {front[0], 145.45f, 602.77f},   {front[49], 615.63f, 586.78f},
        {front[50], 159.5f, 610.77f},   {front[85], 591.64f, 621.79f},
        {front[102], 492.87f, 760.54f}, {front[129], 187.38f, 689.65f},
        {front[130], 513.84f, 733.53f}, {front[168], 238.28f, 734.61f},
        {front[113], 355.09f, 792.53f}, {front[114], 355.09f, 792.53f},
        {back[0], 143.51f, 569.92f},    {back[25], 385.03f, 314.25f},
        {back[50], 617.69f, 567.98f},   {back[79], 343.1f, 804.42f},
        {back[102], 143.51f, 596.94f},
    };
    for (const Named& n : named) {
        EXPECT_FLOAT_EQ(n.row.x, n.x);
        EXPECT_FLOAT_EQ(n.row.y, n.y);
    }
    // Only 113 and 114 share a root.
    std::set<std::pair<float, float>> roots;
    for (const HairdoRow& r : front) roots.insert({r.x, r.y});
    // 169 rows less one repeat. Rows 113 and 114 were found at the same point above, so one more
    // shared root would bring the count down to 167.
    EXPECT_EQ(roots.size(), 168u);

    float bxMin = 1e9, bxMax = 0, byMax = 0;
    for (int k = 0; k < 103; ++k) {
        const HairdoRow& r = back[k];
        bxMin = std::min(bxMin, r.x);
        bxMax = std::max(bxMax, r.x);
        byMax = std::max(byMax, r.y);
        // Row 25 is the lowest point of the back hair, and every other row must be strictly above
        // it.
        if (k != 25) {
            EXPECT_GT(r.y, 314.25f) << k;
        }
    }
    EXPECT_FLOAT_EQ(bxMin, 143.51f);
    EXPECT_FLOAT_EQ(bxMax, 617.69f);
    EXPECT_FLOAT_EQ(byMax, 807.44f);
    // The loop: down the left side to the chin, up the right, back over the top.
    for (int k = 1; k <= 25; ++k) EXPECT_LT(back[k].y, back[k - 1].y + 1) << k;
    // Neighbours may step back a little, by less than 1: after a y of 100, 99.5 passes and 99
    // fails.
    for (int k = 26; k <= 50; ++k) EXPECT_GT(back[k].y, back[k - 1].y - 1) << k;
    for (int k = 51; k <= 102; ++k) EXPECT_LT(back[k].x, back[k - 1].x + 1) << k;
}

TEST(DefaultHairdo, RotationsKeepTheirRangesAndCounts) {
    struct Side {
        Rows rows;
        float lo, hi;
        // How many different rotations the table uses.
        std::size_t distinct;
    };
    const Side sides[] = {{frontRows(), -179.5707f, 152.9045f, 27},
                          {backRows(), -179.5707f, 190.9174f, 32}};
    for (const Side& side : sides) {
        // Comparing floats exactly works here because equal values in the table are equal bit for
        // bit.
        std::set<float> values;
        float lo = 1e9, hi = -1e9;
        for (const HairdoRow& r : side.rows) {
            values.insert(r.rotation);
            lo = std::min(lo, r.rotation);
            hi = std::max(hi, r.rotation);
        }
        EXPECT_FLOAT_EQ(lo, side.lo);
        EXPECT_FLOAT_EQ(hi, side.hi);
        EXPECT_EQ(values.size(), side.distinct);
        // Runs of neighbours share a value: far fewer changes than strands.
        int changes = 0;
        for (std::size_t k = 1; k < side.rows.size(); ++k)
            changes += side.rows[k].rotation != side.rows[k - 1].rotation;
        // Integer arithmetic: fewer than 126 changes for the 169 front rows and fewer than 77 for
        // the 103 back rows.
        EXPECT_LT(changes, int(side.rows.size()) * 3 / 4);
    }
    const Rows back = backRows();
    for (int k = 14; k <= 20; ++k) {
        EXPECT_GE(back[k].rotation, 153.4f) << k;
        EXPECT_LE(back[k].rotation, 167.6f) << k;
    }
    for (int k = 24; k <= 26; ++k) {
        EXPECT_GE(back[k].rotation, 175.2f) << k;
        // Rotations are not folded into -180 to 180. 190.9174 points the same way as -169.0826,
        // but only the first is in range here.
        EXPECT_LE(back[k].rotation, 190.9174f) << k;
    }
    // Left of the middle hangs down-left, right of it down-right, the crown down.
    const Rows front = frontRows();
    int leftDownLeft = 0, left = 0, rightDownRight = 0, right = 0;
    for (const HairdoRow& r : front) {
        if (r.x < 330) {
            ++left;
            leftDownLeft += r.rotation >= -166.6f && r.rotation <= -139.7f;
        } else if (r.x > 425) {
            ++right;
            rightDownRight += r.rotation >= 145.5f && r.rotation <= 167.6f;
        } else {
            // Roots with x from 330 to 425 count as the middle. This holds for each of them, while
            // the two sides need only a large majority.
            EXPECT_LE(r.rotation, -176.9f);
        }
    }
    // More than 80 per cent without a division: of 50 strands 40 give 400 > 400, which fails, and
    // 41 pass. A side with no strands fails too, as 0 is not greater than 0.
    EXPECT_GT(leftDownLeft * 10, left * 8);
    EXPECT_GT(rightDownRight * 10, right * 8);
}

TEST(DefaultHairdo, LengthsKeepTheirBands) {
    enum Band { Short, Middle, Whole, Long };
    // The spans are tried in order and the first match decides. A row in none of them must be
    // longer than 1 and shorter than 1.1, so the long strands are never listed.
    auto check = [](const Rows& rows, const std::vector<Span>& shortSpans,
                    const std::vector<Span>& middleSpans, const std::vector<Span>& wholeSpans,
                    float lo, float hi) {
        float min = 1e9, max = 0;
        for (int k = 0; k < int(rows.size()); ++k) {
            const float len = rows[k].length;
            min = std::min(min, len);
            max = std::max(max, len);
            if (inSpans(k, shortSpans)) {
                EXPECT_LT(len, 0.6f) << k;
            } else if (inSpans(k, middleSpans)) {
                EXPECT_GE(len, 0.6f) << k;
                EXPECT_LT(len, 1.0f) << k;
            } else if (inSpans(k, wholeSpans)) {
                // Exact, because 1 has an exact float value: these strands are not stretched at
                // all.
                EXPECT_EQ(len, 1.0f) << k;
            } else {
                EXPECT_GT(len, 1.0f) << k;
                EXPECT_LT(len, 1.1f) << k;
            }
        }
        // The ranges above are loose; the shortest and longest length of each table are pinned
        // here.
        EXPECT_FLOAT_EQ(min, lo);
        EXPECT_FLOAT_EQ(max, hi);
    };
    // Front rows 27 to 40, for example, are in no span and so have to be longer than 1.
    check(
        frontRows(),
        {{19, 26},
         {62, 72},
         {84, 84},
         {107, 116},
         {140, 157},
         {159, 159},
         {161, 161},
         {163, 163},
         {165, 165}},
        {{41, 41}, {46, 47}, {82, 83}, {87, 88}},
        {{0, 18}, {50, 61}, {117, 129}, {158, 158}, {160, 160}, {162, 162}, {164, 164}, {166, 168}},
        0.3352f, 1.0992f);
    check(backRows(), {{73, 79}}, {{47, 47}, {55, 55}, {59, 59}, {62, 62}}, {{0, 46}, {80, 102}},
          0.4931f, 1.0884f);
}

TEST(DefaultHairdo, StylesAreAsListed) {
    const std::vector<Span> frontSoft = {{0, 2},     {31, 53},   {74, 83},  {85, 101},
                                         {130, 133}, {135, 135}, {139, 139}};
    const Rows front = frontRows();
    // The front uses styles 3 and 1 only; a 2 anywhere fails.
    for (int k = 0; k < 169; ++k) EXPECT_EQ(front[k].style, inSpans(k, frontSoft) ? 3 : 1) << k;
    const std::vector<Span> backSoft = {{0, 9}, {40, 68}, {98, 102}};
    const std::vector<Span> backCurl = {{10, 19}, {21, 23}, {27, 39}};
    const Rows back = backRows();
    int counts[4] = {};
    for (int k = 0; k < 103; ++k) {
        // Soft is asked first, then curl, and what is left must be style 1.
        const int want = inSpans(k, backSoft) ? 3 : inSpans(k, backCurl) ? 2 : 1;
        EXPECT_EQ(back[k].style, want) << k;
        ++counts[back[k].style];
    }
    // Row 20, rows 24 to 26 and rows 69 to 97 are in neither list: 1 + 3 + 29 = 33. With 26 and 44
    // that makes all 103 rows.
    EXPECT_EQ(counts[1], 33);
    EXPECT_EQ(counts[2], 26);
    EXPECT_EQ(counts[3], 44);
}

TEST(DefaultHairdo, TellingRowsAndTheSharedRoot) {
    struct Telling {
        bool front;
        int k;
        HairdoRow row;
    };
    // The values of a row are x, y, rotation, length and style. The first and last row of each
    // table are among them, so a table shifted by one is noticed.
    const Telling telling[] = {
        {true, 0, {145.45f, 602.77f, -157.6593f, 1, 3}},
        {true, 19, {337.15f, 804.42f, -179.5707f, 0.5485f, 1}},
        {true, 26, {433.01f, 801.61f, 148.404f, 0.4903f, 1}},
        {true, 49, {615.63f, 586.78f, 145.5075f, 1.0823f, 3}},
        {true, 72, {437, 743.69f, 148.404f, 0.3352f, 1}},
        {true, 168, {238.28f, 734.61f, -154.7518f, 1, 1}},
        {false, 0, {143.51f, 569.92f, -157.6593f, 1, 3}},
        {false, 14, {232.33f, 382.33f, 163.3579f, 1, 2}},
        {false, 25, {385.03f, 314.25f, 183.1225f, 1, 1}},
        {false, 50, {617.69f, 567.98f, 145.5075f, 1.0321f, 3}},
        {false, 102, {143.51f, 596.94f, -157.6593f, 1, 3}},
    };
    for (const Telling& t : telling) {
        const HairdoRow& r = t.front ? DefaultHairdo::kFront[t.k] : DefaultHairdo::kBack[t.k];
        // Names the table and the index in a failure, which the field checks alone would not show.
        SCOPED_TRACE((t.front ? "front " : "back ") + std::to_string(t.k));
        EXPECT_FLOAT_EQ(r.x, t.row.x);
        EXPECT_FLOAT_EQ(r.y, t.row.y);
        EXPECT_FLOAT_EQ(r.rotation, t.row.rotation);
        EXPECT_FLOAT_EQ(r.length, t.row.length);
        EXPECT_EQ(r.style, t.row.style);
    }
    const HairdoRow& a = DefaultHairdo::kFront[113];
    const HairdoRow& b = DefaultHairdo::kFront[114];
    // Together with the shared root checked in the first test, this makes the two strands lie
    // exactly on each other.
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.style, b.style);
}

class DefaultHairdoSceneTest : public SalonFixture {};

// Every visit starts from the table, whatever the last one did to the hair.
TEST_F(DefaultHairdoSceneTest, EveryVisitWearsTheTable) {
    enterSalon();
    // Changes each strand in ways the table never has, so anything carried over into the next
    // visit would show.
    for (Sprite* s : allStrands()) {
        s->setRotation(12);
        s->setScale(0.04f);
        s->setVisible(false);
    }
    backKey();  // off for now: the salon stays
    advanceSeconds(1.5);
    // The first press had no effect. After the wait this one leaves the salon, and the two seconds
    // let the exit finish before the salon is entered again.
    backKey();
    advanceSeconds(2);
    enterSalon();
    // Checked before the loop, which visits only strands that exist and would pass over a missing
    // one in silence.
    ASSERT_EQ(strands().frontCount(), 169);
    ASSERT_EQ(strands().backCount(), 103);
    // Indexed by style. Styles start at 1, so the first place is only a filler.
    const char* pictures[] = {"", "Straight_Hair_1.png", "Curl_Hair_1.png", "Soft_Curl_Hair_1.png"};
    strands().forEach([&](const HairStrands::Strand& s) {
        const HairdoRow& row =
            s.front ? DefaultHairdo::kFront[s.index] : DefaultHairdo::kBack[s.index];
        SCOPED_TRACE((s.front ? "front " : "back ") + std::to_string(s.index));
        EXPECT_EQ(s.sprite->getPosition(), Point(row.x, row.y));
        EXPECT_FLOAT_EQ(s.sprite->getRotation(), row.rotation);
        // The remembered rotation has to start from the table as well, not from the 12 set during
        // the last visit.
        EXPECT_FLOAT_EQ(s.previousRotation, row.rotation);
        // Length is the vertical scale alone and the width stays 1: front row 72, at 0.3352, is
        // about a third as long but just as wide.
        EXPECT_FLOAT_EQ(s.sprite->getScaleY(), row.length);
        EXPECT_FLOAT_EQ(s.sprite->getScaleX(), 1);
        EXPECT_EQ(s.style, row.style);
        EXPECT_EQ(pictureOf(s.sprite), pictures[row.style]);
        EXPECT_EQ(s.sprite->getColor(), Color3(236, 188, 147));
        EXPECT_TRUE(s.sprite->isVisible());
        // The anchor is the root, close to the bottom edge of the picture. A rotation near 180
        // turns the strand about that point, so it hangs down from the head.
        EXPECT_EQ(s.sprite->getAnchorPoint(), s.front ? Point(0.5f, 0.05f) : Point(0.5f, 0.04f));
    });
}
