#include <gtest/gtest.h>

#include "SpaFixture.h"

using namespace kestrel;
using namespace SpaData;

namespace {

// Where a point of the face layer shows on the screen.
Point drawn(Point p) { return Point(p.x, 102.4f + 0.8f * p.y); }

// The pictures' sizes are the tools' reach: a player who aims the drawn tool
// tip at a drawn blemish must hit it, wherever on the face it lies.
class SpaContentTest : public SpaFixture {
  protected:
    void SetUp() override {
        SpaFixture::SetUp();
        enterSpa();
    }
};

TEST_F(SpaContentTest, TheRemoverTipOnADrawnPimplePopsIt) {
    showPage(Blemish);
    for (int i = 0; i < kPimpleCount; ++i) {
        SCOPED_TRACE(i + 1);
        take(kTray[TrayPimpleRemover].position);
        const Point tip = drawn(kPimplePoints[i]);
        touchMove(Point(tip.x + 105, tip.y - 165));
        EXPECT_FALSE(n().Pimples[i]->isVisible());
        touchUp(Point(700, 700));
    }
}

TEST_F(SpaContentTest, ThePluckerTipOnADrawnHairPullsIt) {
    showPage(Blemish);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < kHairsPerBrow; ++k) {
            SCOPED_TRACE(side * 100 + k);
            if (!n().BrowHairs[side][k]->isVisible()) continue;  // went with a neighbour
            take(kTray[TrayPlucker].position);
            const Point tip = drawn(kBrows[side].points[k]);
            touchMove(Point(tip.x + 165, tip.y - 165));
            EXPECT_FALSE(n().BrowHairs[side][k]->isVisible());
            touchUp(Point(700, 700));
        }
}

TEST_F(SpaContentTest, TheRemoverTipOnADrawnDarkCircleRubsIt) {
    showPage(Blemish);
    take(kTray[TrayDarkCircleRemover].position);
    for (int side = 0; side < 2; ++side) {
        const Point tip = drawn(kBrows[side].circle);
        rub(Point(tip.x - 85, tip.y - 140), 80);
        EXPECT_EQ(n().DarkCircles[side]->getOpacity(), 0) << side;
    }
    touchUp(Point(700, 700));
}

TEST_F(SpaContentTest, TheNapkinOnADrawnDropWipesIt) {
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1);
    take(kTray[TrayNapkin1].position);
    for (int frame = 0; frame < 300 && dropsShown(DropsPage1) > 0; ++frame) {
        for (Sprite* drop : n().WaterDrops[DropsPage1])
            if (drop->isVisible()) touchMove(drawn(drop->getPosition()));
        advanceFrames(1);
    }
    EXPECT_EQ(dropsShown(DropsPage1), 0);
    touchUp(Point(700, 700));
}

TEST_F(SpaContentTest, ASliceCoversOneEyeSpotAtATimeAndTheDrawnEye) {
    const Size slice = held(HeldCucumberA)->getContentSize();
    EXPECT_LT(slice.width, kEyeSpots[1].x - kEyeSpots[0].x);
    // Laid on its spot it covers the drawn eye, a little below the spot.
    for (Point spot : kEyeSpots) {
        const Rect box(spot.x - slice.width / 2, spot.y - slice.height / 2, slice.width,
                       slice.height);
        EXPECT_TRUE(box.containsPoint(drawn(Point(spot.x, 592))));
    }
    // The page-1 shower's box reaches over the face from where its probe works.
    take(kTray[TrayShower1].position);
    touchMove(kShowerOverMask);
    EXPECT_TRUE(held(HeldShower1)->boundingBox().intersectsRect(n().Face->boundingBox()));
    touchUp(kShowerOverMask);
}

}  // namespace
