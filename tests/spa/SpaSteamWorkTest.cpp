/*
 * Drives the steam and cucumber pages of the spa with scripted touches and reads the outcome from
 * the spa's state, its sprites and the recorded sounds. A tool is taken from the tray and moved so
 * that its working point, not the finger, lies on the target. Much of the work finishes during a
 * move, so the tests check before touchUp as well as after it. Short waits follow where sparkles
 * or returning slices come some frames later.
 */
#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "kestrel/Random.h"

using namespace kestrel;
using namespace SpaData;

namespace {

constexpr Point kSteamerOffFace{700, 950};
// A held slice rides 70 above the finger, so the finger must stop 70 below the eye: a finger at
// (100, 300) holds the slice at (100, 370).
Point sliceOn(int eye) { return Point(kEyeSpots[eye].x, kEyeSpots[eye].y - 70); }
// The shower's hit probe lies 120 left of and 120 above the finger: a finger at (500, 500) probes
// (380, 620). Adding the opposite offset puts the probe on p.
Point showerProbeOn(Point p) { return Point(p.x + 120, p.y - 120); }

class SpaSteamWorkTest : public SpaFixture {
  protected:
    // The move is what lays the slice; the lift afterwards merely ends the gesture so that the
    // next take starts a new one.
    void laySlice(TrayItem slice, int eye) {
        take(kTray[slice].position);
        touchMove(sliceOn(eye));
        touchUp(sliceOn(eye));
    }
    bool blinking() { return spa->isScheduled(timerSelector(&Spa_View::EyeBlink)); }
};

TEST_F(SpaSteamWorkTest, FiveHundredMovesOverTheFaceSteamItAcrossPickUps) {
    enterSpa();
    showPage(Steam);
    take(kTray[TraySteamer].position);
    // Moves off the face run the sound and the steam, which rises 160 above the finger, yet count
    // nothing.
    rub(kSteamerOffFace, 30);
    EXPECT_EQ(st().SteamCount, 0);
    EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 1);
    EXPECT_FALSE(tray(TraySteamer)->isVisible());
    EXPECT_EQ(n().Steam->getPosition().y, kSteamerOffFace.y + 160);
    // The counted moves are 250 here, then 249 and 1 after the page change, so the finish falls
    // exactly on the 500th.
    rub(kSteamerOverFace, 250);
    touchUp(kSteamerOverFace);
    EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 0);
    EXPECT_EQ(st().SteamCount, 250);

    // Another page and back: the count carries on.
    showPage(Cucumber);
    showPage(Steam);
    clearRecords();
    take(kTray[TraySteamer].position);
    rub(kSteamerOverFace, 249);
    EXPECT_EQ(st().SteamDone, 0);
    rub(kSteamerOverFace, 1);
    EXPECT_EQ(st().SteamDone, 1);
    EXPECT_EQ(st().SteamCount, 0);
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_EQ(held(HeldSteamer)->getPosition(), Point(150000, 150000));
    EXPECT_EQ(n().Steam->getPosition(), Point(150000, 150000));
    EXPECT_TRUE(tray(TraySteamer)->isVisible());
    EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 0);
    EXPECT_EQ(dropsShown(DropsPage5), 9);
    EXPECT_EQ(tray(TrayNapkin5)->getOpacity(), 255);
    EXPECT_EQ(effectCount("Spa_hey this steam was nice .mp3"), 1);
    EXPECT_TRUE(isPlaying(st().OpeningVoice));
    // The finger goes on moving with an empty hand; anything counted here would carry over into
    // the next steaming.
    rub(kSteamerOverFace, 5);
    EXPECT_EQ(st().SteamCount, 0);
    touchUp(kSteamerOverFace);
    advanceSeconds(0.3);
    EXPECT_EQ(sparkles(), 1);

    // A second steaming only wets the face again.
    dryFace(TrayNapkin5, DropsPage5);
    EXPECT_EQ(st().SteamFaceDried, 1);
    take(kTray[TraySteamer].position);
    rub(kSteamerOverFace, 500);
    touchUp(kSteamerOverFace);
    advanceSeconds(0.3);
    EXPECT_EQ(dropsShown(DropsPage5), 9);
    EXPECT_EQ(effectCount("Spa_hey this steam was nice .mp3"), 1);
    EXPECT_EQ(sparkles(), 2);  // the drying's own
}

TEST_F(SpaSteamWorkTest, ThePraiseCutsTheOpeningVoice) {
    enterSpa();
    showPage(Steam);
    // The praise puts its own id into OpeningVoice, so the old id is copied first; otherwise the
    // check below would ask about the praise.
    const unsigned opening = st().OpeningVoice;
    ASSERT_TRUE(isPlaying(opening));
    take(kTray[TraySteamer].position);
    rub(kSteamerOverFace, 500);
    EXPECT_FALSE(isPlaying(opening));
    EXPECT_NE(st().OpeningVoice, opening);
    touchUp(kSteamerOverFace);
}

TEST_F(SpaSteamWorkTest, SlicesLieExactlyOnTheEyesWithTheEyesShut) {
    enterSpa();
    showPage(Cucumber);
    ASSERT_TRUE(blinking());
    take(kTray[TrayCucumberA].position);
    touchMove(Point(100, 300));
    EXPECT_EQ(held(HeldCucumberA)->getPosition(), Point(100, 370));
    EXPECT_FALSE(tray(TrayCucumberA)->isVisible());
    // With the finger 20 right of the eye and 60 below it, the slice would hang off the spot by
    // (20, 10); it snaps to the exact spot instead.
    touchMove(Point(kEyeSpots[0].x + 20, kEyeSpots[0].y - 60));
    EXPECT_EQ(held(HeldCucumberA)->getPosition(), kEyeSpots[0]);
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_EQ(st().LeftEyeCovered, 1);
    EXPECT_EQ(st().CucumberAEye, 1);
    EXPECT_EQ(effectCount("Spa_Cucumber put.mp3"), 1);
    EXPECT_FALSE(blinking());
    // The slice left the hand during the move, so lifting the finger far away must not drag it
    // along.
    touchUp(Point(700, 700));
    EXPECT_EQ(held(HeldCucumberA)->getPosition(), kEyeSpots[0]);
    advanceFrames(1);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-blink.png");

    // The left eye is taken: slice B stays in hand over it.
    take(kTray[TrayCucumberB].position);
    touchMove(sliceOn(0));
    EXPECT_EQ(st().SpaTool, CucumberB);
    touchMove(sliceOn(1));
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_EQ(held(HeldCucumberB)->getPosition(), kEyeSpots[1]);
    EXPECT_EQ(st().CucumbersPlaced, 2);
    EXPECT_EQ(st().CucumbersOn, 1);
    touchUp(Point(700, 700));
    advanceSeconds(10);
    EXPECT_EQ(pictureOf(n().Eyelids), "Spa_eye-blink.png");
    EXPECT_EQ(sparkles(), 1);
}

TEST_F(SpaSteamWorkTest, ASliceLetGoAwayFromTheEyesGoesBackToThePlate) {
    enterSpa();
    showPage(Cucumber);
    take(kTray[TrayCucumberA].position);
    touchMove(Point(600, 800));
    touchUp(Point(600, 800));
    EXPECT_EQ(held(HeldCucumberA)->getPosition(), Point(150000, 150000));
    EXPECT_TRUE(tray(TrayCucumberA)->isVisible());
    EXPECT_EQ(st().CucumbersPlaced, 0);
}

TEST_F(SpaSteamWorkTest, TheShowerWashesTheSlicesOffAndTheEyesBlinkAgain) {
    enterSpa();
    showPage(Cucumber);
    laySlice(TrayCucumberA, 0);
    laySlice(TrayCucumberB, 1);
    advanceSeconds(0.3);
    ASSERT_EQ(sparkles(), 1);

    take(kTray[TrayShower4].position);
    EXPECT_EQ(held(HeldShower4)->getZOrder(), 80);
    touchMove(showerProbeOn(kEyeSpots[0]));
    EXPECT_EQ(held(HeldShower4)->getZOrder(), 500);
    // One slice on: the shower washes but wets nothing.
    EXPECT_EQ(st().CucumberAWashed, true);
    EXPECT_EQ(st().LeftEyeCovered, 0);
    EXPECT_EQ(st().CucumbersPlaced, 1);
    EXPECT_EQ(dropsShown(DropsPage4), 0);
    EXPECT_FALSE(blinking());
    EXPECT_EQ(effectCount("Spa_Cucumber pick out.mp3"), 1);
    touchMove(showerProbeOn(kEyeSpots[0]));
    EXPECT_EQ(effectCount("Spa_Cucumber pick out.mp3"), 1);  // falling: not again

    // Both eyes free and both slices washed: each restarts the blinking.
    Random::script({0u, 0u});
    touchMove(showerProbeOn(kEyeSpots[1]));
    EXPECT_EQ(st().CucumbersPlaced, 0);
    EXPECT_EQ(st().CucumbersWashedOff, 1);
    EXPECT_TRUE(blinking());
    // The scripted zero draws, one for each restart, make the random interval exactly 4 seconds.
    EXPECT_FLOAT_EQ(spa->blinkInterval(), 4.0f);
    EXPECT_EQ(dropsShown(DropsPage4), 9);
    EXPECT_EQ(tray(TrayNapkin4)->getOpacity(), 255);
    touchUp(Point(700, 700));
    EXPECT_FALSE(tray(TrayCucumberB)->isVisible());
    advanceSeconds(0.6);
    EXPECT_TRUE(tray(TrayCucumberA)->isVisible());
    EXPECT_TRUE(tray(TrayCucumberB)->isVisible());
    // A washed slice is parked at 15000, whereas one let go away from the eyes goes to 150000.
    EXPECT_EQ(held(HeldCucumberA)->getPosition(), Point(15000, 15000));
    EXPECT_EQ(sparkles(), 2);
}

TEST_F(SpaSteamWorkTest, ASliceTakenAgainMustBeWashedOffAgain) {
    enterSpa();
    showPage(Cucumber);
    laySlice(TrayCucumberA, 0);
    take(kTray[TrayShower4].position);
    touchMove(showerProbeOn(kEyeSpots[0]));
    touchUp(Point(700, 700));
    advanceSeconds(0.6);
    ASSERT_TRUE(st().CucumberAWashed);

    laySlice(TrayCucumberA, 0);
    // Laying the slice again clears the flag left by its first wash.
    EXPECT_FALSE(st().CucumberAWashed);
    laySlice(TrayCucumberB, 1);
    take(kTray[TrayShower4].position);
    touchMove(showerProbeOn(kEyeSpots[1]));
    // If A's old flag were still set, washing B would already make this 1.
    EXPECT_EQ(st().CucumbersWashedOff, 0);
    touchMove(showerProbeOn(kEyeSpots[0]));
    EXPECT_EQ(st().CucumbersWashedOff, 1);
    touchUp(Point(700, 700));
}

}  // namespace
