/*
 * Drives the mask pages through their cycle of brushing, washing and drying, and checks what each
 * stage leaves in the nodes and in the spa state. Brushing raises the mask's opacity in steps, the
 * shower lowers it frame by frame, and a finished wash puts out drops for the napkin to wipe.
 * Several tests stop a stage halfway, because a half-done stage may change the picture without
 * completing the step. Touches take effect at once while washing needs frames, so the order of
 * moves and frame advances matters throughout.
 */
#include <gtest/gtest.h>

#include "SpaFixture.h"

using namespace kestrel;
using namespace SpaData;

namespace {

// The held shower's box reaches back over the face; the probe is off the
// mask and the towel.
constexpr Point kShowerOverDropsOnly{150, 560};

class SpaMaskWorkTest : public SpaFixture {};

// The table pairs the last stroke before a threshold with the threshold itself: 59 strokes still
// show nothing, the 60th gives 50. It ends at 300 to show that strokes past 260 change nothing
// more.
TEST_F(SpaMaskWorkTest, BrushStrokesStepTheMaskUpToFullAndSparkleOnce) {
    enterSpa();
    const struct {
        int strokes;
        int opacity;
    } steps[] = {{59, 0},    {60, 50},   {79, 50},   {80, 100},  {149, 100}, {150, 130},
                 {180, 180}, {199, 180}, {200, 200}, {259, 200}, {260, 255}, {300, 255}};
    take(kTray[TrayGreenMask].position);
    EXPECT_EQ(n().GreenMask->getZOrder(), 3);
    int done = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.strokes);
        // Rows hold running totals, so just the difference is brushed: from 59 to 60 that is a
        // single stroke.
        rub(kBrushOverMask, step.strokes - done);
        done = step.strokes;
        EXPECT_EQ(n().GreenMask->getOpacity(), step.opacity);
        EXPECT_EQ(st().GreenMaskOn, step.strokes >= 260 ? 1 : 0);
        EXPECT_EQ(st().GreenMaskFull, step.strokes >= 260 ? 1 : 0);
    }
    EXPECT_EQ(st().GreenMaskPresent, 1);
    advanceFrames(1);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-blink.png");
    touchUp(kBrushOverMask);
    advanceSeconds(0.3);
    // The count covers the whole brushing, so the 40 strokes made after the mask was full must not
    // have added a second sparkle.
    EXPECT_EQ(sparkles(), 1);
    // The put-back lets the eyes open again.
    advanceSeconds(0.6);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-less.png");
}

TEST_F(SpaMaskWorkTest, BrushingOffTheMaskCountsNothing) {
    enterSpa();
    take(kTray[TrayGreenMask].position);
    rub(Point(700, 900), 10);
    EXPECT_EQ(st().GreenStrokes, 0);
    EXPECT_EQ(st().GreenMaskPresent, 0);
    EXPECT_EQ(effectCount("Spa_green mask.mp3"), 0);
}

// Washing takes one step of opacity per frame: 255 falls to 155 after 100 frames, stays there
// while the probe is away, and reaches 1 after 154 more.
TEST_F(SpaMaskWorkTest, AFullMaskWashesOffInTwoHundredFiftyFiveFramesOfOverlap) {
    enterSpa();
    brushMaskOn(TrayGreenMask);
    advanceSeconds(0.3);
    const int sparklesBefore = sparkles();
    // 100 frames in one pick-up and 155 in another: the mask keeps its fading.
    take(kTray[TrayShower1].position);
    touchMove(kShowerOverMask);
    advanceFrames(100);
    EXPECT_EQ(n().GreenMask->getOpacity(), 155);
    touchMove(Point(700, 950));  // the probe off the face: no fading
    advanceFrames(20);
    EXPECT_EQ(n().GreenMask->getOpacity(), 155);
    touchUp(Point(700, 950));
    take(kTray[TrayShower1].position);
    touchMove(kShowerOverMask);
    advanceFrames(154);
    // One frame before the end nothing has been completed yet: no drops and no washed flag. The
    // next frame brings all the end effects together, so an early or late finish shows up here.
    EXPECT_EQ(n().GreenMask->getOpacity(), 1);
    EXPECT_EQ(st().GreenMaskWashed, 0);
    EXPECT_EQ(dropsShown(DropsPage1), 0);
    advanceFrames(1);
    EXPECT_EQ(n().GreenMask->getOpacity(), 0);
    EXPECT_EQ(st().GreenMaskWashed, 1);
    EXPECT_EQ(st().GreenMaskPresent, 0);
    EXPECT_EQ(st().GreenStrokes, 0);
    EXPECT_EQ(n().DirtOverlay->getOpacity(), 0);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 255);
    EXPECT_EQ(dropsShown(DropsPage1), 9);
    touchUp(kShowerOverMask);
    advanceSeconds(0.3);
    EXPECT_EQ(sparkles(), sparklesBefore + 1);
    EXPECT_GT(logCount("check"), 0);
    // The surplus comes from frames in which the held shower ran its update but did not get as far
    // as the check.
    EXPECT_GT(logCount("schedule"), logCount("check"));
}

// Decision: the end of a wash needs a mask on the face.
TEST_F(SpaMaskWorkTest, AShowerHeldOverABareFaceDoesNotWetItAgain) {
    enterSpa();
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1);
    ASSERT_EQ(dropsShown(DropsPage1), 9);
    take(kTray[TrayNapkin1].position);
    wipeAllDrops(DropsPage1);
    touchUp(Point(700, 700));
    ASSERT_EQ(dropsShown(DropsPage1), 0);

    // Still over the face, without a move.
    take(kTray[TrayShower1].position);
    touchMove(kShowerOverMask);
    // The move leaves drops where the shower passes; holding it still adds none.
    const int shown = dropsShown(DropsPage1);
    // Fewer than nine drops shows that the bare face was not wetted as at the end of a wash. It
    // also leaves room for the count to grow, without which the comparison below would prove
    // little.
    ASSERT_LT(shown, 9);
    const int count = st().GreenShowerCount;
    // No touch is sent during these 60 frames, so a new drop could come from the frame update
    // alone.
    advanceFrames(60);
    EXPECT_EQ(dropsShown(DropsPage1), shown);
    EXPECT_EQ(st().GreenShowerCount, count);
    touchUp(kShowerOverMask);
}

TEST_F(SpaMaskWorkTest, APartialMaskWashedOffWetsTheFaceButCompletesNothing) {
    enterSpa();
    // 100 strokes stop at opacity 100, well short of the 260 for a full mask, so 100 frames of
    // washing are enough to clear it.
    brushMaskOn(TrayGreenMask, 100);
    ASSERT_EQ(n().GreenMask->getOpacity(), 100);
    washMaskOff(TrayShower1, 100);
    EXPECT_EQ(n().GreenMask->getOpacity(), 0);
    EXPECT_EQ(dropsShown(DropsPage1), 9);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 255);
    // The drops and the lit napkin follow from the mask reaching 0, but the washed flag and the
    // removal of the dirt also need the mask to have been full.
    EXPECT_EQ(st().GreenMaskWashed, 0);
    EXPECT_EQ(n().DirtOverlay->getOpacity(), 255);
}

TEST_F(SpaMaskWorkTest, TakingTheBrushAfterAPartialWashClearsTheMask) {
    enterSpa();
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1, 50);
    ASSERT_EQ(n().GreenMask->getOpacity(), 205);
    // Picking up the brush is enough to clear the remaining 205, as no stroke is made before the
    // checks.
    take(kTray[TrayGreenBrush].position);
    EXPECT_EQ(n().GreenMask->getOpacity(), 0);
    EXPECT_EQ(st().GreenShowerCount, 0);
    touchUp(Point(700, 700));
}

TEST_F(SpaMaskWorkTest, TheShowerWithoutAMaskLeavesDropsAndBrushingHidesThem) {
    enterSpa();
    take(kTray[TrayShower1].position);
    // Each round is one move and one frame, until three drops show. The limit of 60 keeps a shower
    // that leaves no drops from hanging the test; the check after the loop then fails.
    for (int frame = 0; frame < 60 && dropsShown(DropsPage1) < 3; ++frame) {
        touchMove(kShowerOverDropsOnly);
        advanceFrames(1);
    }
    EXPECT_GE(dropsShown(DropsPage1), 3);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 255);
    touchUp(kShowerOverDropsOnly);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 255);

    take(kTray[TrayNapkin1].position);
    touchMove(Point(700, 950));
    touchMove(n().WaterDrops[DropsPage1][2]->getPosition());
    EXPECT_GE(st().DropsWiped, 0);
    touchUp(Point(700, 950));

    take(kTray[TrayGreenMask].position);
    // A single stroke is enough to hide the drops, dim the napkin and restart the wipe count, so
    // wipes from before the new mask can't count towards the next drying.
    rub(kBrushOverMask, 1);
    EXPECT_EQ(dropsShown(DropsPage1), 0);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 150);
    EXPECT_EQ(st().DropsWiped, 0);
    touchUp(kBrushOverMask);
}

TEST_F(SpaMaskWorkTest, ReleasingTheNapkinDimsItOnlyWhenNoDropIsLeft) {
    enterSpa();
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1);
    take(kTray[TrayNapkin1].position);
    // Lifted without wiping: nine drops remain, so the tray napkin must stay bright and can be
    // taken again. The second pick-up wipes them all and ends dimmed at 150.
    touchUp(Point(700, 950));
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 255);
    EXPECT_TRUE(tray(TrayNapkin1)->isVisible());
    dryFace(TrayNapkin1, DropsPage1);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 150);
    // A held tool that has been put back is parked far outside the screen rather than removed.
    EXPECT_EQ(held(HeldNapkin1)->getPosition(), Point(150000, 150000));
}

TEST_F(SpaMaskWorkTest, TheTowelSoundStopsOffTheFaceAndWaitsForItsLock) {
    enterSpa();
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1);
    advanceSeconds(1);
    take(kTray[TrayNapkin1].position);
    touchMove(Point(384, 600));
    ASSERT_EQ(effectCount("Spa_towel.mp3"), 1);
    EXPECT_TRUE(isPlaying(st().ToolSoundId));
    touchMove(Point(700, 950));
    EXPECT_FALSE(isPlaying(st().ToolSoundId));
    // Back on the face straight away, the sound must not start again: the count stays at 1 until
    // the lock from the first play has run out, which the 0.85 s below allows for.
    touchMove(Point(384, 600));
    EXPECT_EQ(effectCount("Spa_towel.mp3"), 1);
    advanceSeconds(0.85);
    touchMove(Point(384, 600));
    EXPECT_EQ(effectCount("Spa_towel.mp3"), 2);
    touchUp(Point(384, 600));
}

// The ninth wipe of each page: pages 1 and 2 need their wash, page 4 nothing.
TEST_F(SpaMaskWorkTest, TheNinthWipeCompletesItsPageOnlyWhenThePageAllowsIt) {
    // A pointer to member names the state field that records each page's drying, so one loop can
    // read a different field per row.
    const struct {
        const char* name;
        int page;
        TrayItem brush, shower, napkin;
        DropSet drops;
        bool washFirst;
        int SpaState::*step;
        int expected;
    } cases[] = {
        {"page 1 unwashed", 1, TrayGreenMask, TrayShower1, TrayNapkin1, DropsPage1, false,
         &SpaState::GreenFaceDried, 0},
        {"page 1 washed", 1, TrayGreenMask, TrayShower1, TrayNapkin1, DropsPage1, true,
         &SpaState::GreenFaceDried, 1},
        {"page 2 unwashed", 2, TrayBlueMask, TrayShower2, TrayNapkin2, DropsPage2, false,
         &SpaState::BlueFaceDried, 0},
        {"page 2 washed", 2, TrayBlueMask, TrayShower2, TrayNapkin2, DropsPage2, true,
         &SpaState::BlueFaceDried, 1},
        {"page 4, no condition", 4, NoTray, TrayShower4, TrayNapkin4, DropsPage4, false,
         &SpaState::CucumberFaceDried, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterSpa();
        showPage(c.page);
        if (c.washFirst) {
            brushMaskOn(c.brush);
            washMaskOff(c.shower);
        } else {
            // A partly brushed mask washed off wets the face all the same.
            if (c.brush != NoTray) brushMaskOn(c.brush, 60);
            // The 60 strokes above give an opacity of 50, which the shower clears within this
            // loop's frames. On page 4 there is no mask, and the moves alone have to bring out the
            // nine drops.
            take(kTray[c.shower].position);
            // The shower's box spans the whole face from here.
            for (int frame = 0; frame < 300 && dropsShown(c.drops) < 9; ++frame) {
                touchMove(c.brush != NoTray ? kShowerOverMask : Point(300, 700));
                advanceFrames(1);
            }
            touchUp(Point(700, 950));
        }
        ASSERT_EQ(dropsShown(c.drops), 9);
        // Lets a sparkle from the wash appear before the count is taken; otherwise it would be
        // credited to the wipe.
        advanceSeconds(0.5);
        const int before = sparkles();
        dryFace(c.napkin, c.drops);
        EXPECT_EQ(st().*c.step, c.expected);
        // The wipe count goes back to 0 after the ninth drop even when the page does not accept
        // the drying.
        EXPECT_EQ(st().DropsWiped, 0);
        advanceSeconds(0.3);
        EXPECT_EQ(sparkles(), before + c.expected);
        // Each case needs a fresh game. The closing SetUp also leaves a live fixture for the
        // TearDown that the framework runs after the test.
        TearDown();
        SetUp();
    }
}

}  // namespace
