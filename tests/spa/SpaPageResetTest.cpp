/*
 * Checks what turning the page undoes and what it keeps, and that completing every step starts the
 * finale once. The reset and the finale both come from the frame update, not from the touch, so
 * the tests advance a single frame where the moment matters. Work in progress such as strokes,
 * drops and laid slices is dropped on leaving a page, while steps already reached stay recorded.
 * Some tests set nodes by hand to a state that the next frame has to correct.
 */
#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Random.h"
#include "shell/SettingPanel.h"
#include "spa/SpaPageReset.h"

using namespace kestrel;
using namespace SpaData;

namespace {

class SpaPageResetTest : public SpaFixture {
  protected:
    bool blinking() { return spa->isScheduled(timerSelector(&Spa_View::EyeBlink)); }
    // The finale has no flag of its own here; this field reaching 2 is taken as its mark.
    bool finaleStarted() { return st().DarkCirclesRemoved == 2; }
};

TEST_F(SpaPageResetTest, LeavingAHalfDoneMaskPutsItBehindTheFaceAndKeepsTheStep) {
    enterSpa();
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1, 100);
    ASSERT_EQ(n().GreenMask->getOpacity(), 155);
    ASSERT_EQ(st().GreenMaskOn, 1);
    ASSERT_EQ(n().GreenMask->getZOrder(), 3);
    // Drops left by a shower pass, to see them go.
    n().WaterDrops[DropsPage1][0]->setVisible(true);
    tray(TrayNapkin1)->setOpacity(255);

    Random::script({0xC0000000u});
    // A bare slide instead of showPage(), which would run another 0.4 s and hide what the first
    // frame after the turn does.
    slide(Point(700, 40), Point(100, 40));
    ASSERT_EQ(Which_Page, BlueMask);
    advanceFrames(1);
    EXPECT_EQ(n().GreenMask->getZOrder(), -1);
    // The mask keeps the 155 left by 100 frames of washing; it is hidden by going behind the face,
    // not by fading.
    EXPECT_EQ(n().GreenMask->getOpacity(), 155);
    EXPECT_EQ(st().GreenStrokes, 0);
    EXPECT_EQ(st().GreenShowerCount, 0);
    EXPECT_EQ(st().GreenMaskPresent, 0);
    EXPECT_EQ(st().GreenMaskFull, 0);
    EXPECT_EQ(st().GreenMaskOn, 1);
    EXPECT_EQ(dropsShown(DropsPage1), 0);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 150);
    EXPECT_FLOAT_EQ(spa->blinkInterval(), 5.5f);
    EXPECT_EQ(actionsOf(n().Eyelids).size(), 1u);

    // Once: the next frames restart nothing.
    Random::script({0u});
    // A different scripted value now waits for the next draw. If the blink were restarted in these
    // frames, the interval would move away from 5.5.
    advanceFrames(5);
    EXPECT_FLOAT_EQ(spa->blinkInterval(), 5.5f);

    // Back on page 1 the mask must be painted anew before a wash counts.
    showPage(GreenMask);
    // 300 frames is more than the 255 a full mask takes, so a missing wash can't be put down to
    // too short a shower.
    washMaskOff(TrayShower1, 300);
    EXPECT_EQ(st().GreenMaskWashed, 0);
}

TEST_F(SpaPageResetTest, PagesNotShownHaveNoDropsAndDimmedNapkinsEveryFrame) {
    enterSpa();
    // Shows one drop and lights the napkin on all four pages alike, so that page 1, the one on
    // show, differs from the others only by what the frame does.
    for (DropSet set : {DropsPage1, DropsPage2, DropsPage4, DropsPage5}) {
        n().WaterDrops[set][4]->setVisible(true);
        spa->napkinOf(set)->setOpacity(255);
    }
    advanceFrames(1);
    EXPECT_EQ(dropsShown(DropsPage1), 1);
    EXPECT_EQ(tray(TrayNapkin1)->getOpacity(), 255);
    for (DropSet set : {DropsPage2, DropsPage4, DropsPage5}) {
        EXPECT_EQ(dropsShown(set), 0);
        EXPECT_EQ(spa->napkinOf(set)->getOpacity(), 150);
    }
}

TEST_F(SpaPageResetTest, LeavingTheCucumbersTakesTheSlicesOffAndTheEyesBlink) {
    enterSpa();
    showPage(Cucumber);
    take(kTray[TrayCucumberA].position);
    touchMove(Point(kEyeSpots[0].x, kEyeSpots[0].y - 70));
    touchUp(Point(700, 700));
    take(kTray[TrayCucumberB].position);
    touchMove(Point(kEyeSpots[1].x, kEyeSpots[1].y - 70));
    touchUp(Point(700, 700));
    // Both slices are on, which stops the blinking; this has to hold before the turn, or the check
    // that blinking resumes would mean nothing.
    ASSERT_EQ(st().CucumbersOn, 1);
    ASSERT_FALSE(blinking());

    showPage(Steam);
    EXPECT_EQ(held(HeldCucumberA)->getPosition(), Point(1500000, 150000));
    EXPECT_EQ(held(HeldCucumberB)->getPosition(), Point(1500000, 150000));
    EXPECT_TRUE(tray(TrayCucumberA)->isVisible());
    EXPECT_TRUE(tray(TrayCucumberB)->isVisible());
    EXPECT_EQ(st().LeftEyeCovered + st().RightEyeCovered + st().CucumbersPlaced, 0);
    EXPECT_EQ(st().CucumberAEye + st().CucumberBEye, 0);
    EXPECT_TRUE(blinking());
    // The step stays done although the slices are gone and the placing counts are back at 0, so
    // the player need not lay them again.
    EXPECT_EQ(st().CucumbersOn, 1);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-less.png");
}

TEST_F(SpaPageResetTest, LeavingPageThreeChangesNothing) {
    enterSpa();
    showPage(Blemish);
    take(kTray[TrayPimpleRemover].position);
    touchMove(Point(kPimplePoints[0].x + 105, kPimplePoints[0].y - 165));
    touchUp(Point(700, 700));
    take(kTray[TrayDarkCircleRemover].position);
    // 30 rubs leave the circle half treated at opacity 180, a state that a reset would visibly
    // disturb.
    rub(Point(263 - 85, 556 - 140), 30);
    touchUp(Point(700, 700));
    showPage(Steam);
    showPage(GreenMask);
    EXPECT_FALSE(n().Pimples[0]->isVisible());
    EXPECT_EQ(n().DarkCircles[0]->getOpacity(), 180);
    EXPECT_EQ(st().LeftCircleRubs, 30);
}

TEST_F(SpaPageResetTest, TheWholeTreatmentEndsInTheFinaleOnce) {
    enterSpa();
    doGreenPage();
    doBluePage();
    doBlemishPage();
    doCucumberPage();
    EXPECT_FALSE(finaleStarted());
    // Four pages are complete and the steam page is not, so the finale must still wait.
    EXPECT_FALSE(SpaPageReset::allStepsDone(*spa));

    showPage(Steam);
    take(kTray[TraySteamer].position);
    rub(Point(384, 500), kSteamMoves);
    touchUp(Point(384, 500));
    // The last step done with the napkin still in hand.
    take(kTray[TrayNapkin5].position);
    // Written out instead of calling dryFace(), which lifts the napkin and runs a frame after the
    // last wipe. Here the loop ends right at that wipe, with no frame in between, so the next
    // check can see that the finale has not begun.
    for (int frame = 0; frame < 300 && !st().SteamFaceDried; ++frame) {
        for (Sprite* drop : n().WaterDrops[DropsPage5])
            if (drop->isVisible()) touchMove(drop->getPosition());
        if (!st().SteamFaceDried) advanceFrames(1);
    }
    ASSERT_EQ(st().SteamFaceDried, 1);
    EXPECT_FALSE(finaleStarted());
    advanceFrames(1);
    EXPECT_TRUE(finaleStarted());
    // The finale does not wait for the finger: the napkin is still the tool in hand.
    EXPECT_EQ(st().SpaTool, SteamNapkin);
    SettingPanel* overlay = n().SettingsOverlay;
    EXPECT_TRUE(overlay->getMenu()->isVisible());
    EXPECT_TRUE(overlay->isOpen());
    EXPECT_FALSE(actionsOf(overlay->getHomeButton()).empty());

    const int bursts = finaleBursts();
    // Brackets the burst: none after 0.9 s, one by 1.1 s, and still just one after the lift and
    // another second.
    advanceSeconds(0.9);
    EXPECT_EQ(finaleBursts(), bursts);
    advanceSeconds(0.2);
    EXPECT_EQ(finaleBursts(), bursts + 1);
    touchUp(Point(700, 700));
    advanceSeconds(1);
    EXPECT_EQ(finaleBursts(), bursts + 1);

    // The home button pulses between 1.0 and 1.1.
    float largest = 0;
    // Keeps the largest scale over 30 frames, since a single reading could fall anywhere in the
    // pulse.
    for (int frame = 0; frame < 30; ++frame) {
        advanceFrames(1);
        largest = std::max(largest, overlay->getHomeButton()->getScale());
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_EQ(st().DarkCirclesRemoved, 2);
}

}  // namespace
