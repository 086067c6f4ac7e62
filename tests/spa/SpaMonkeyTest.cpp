/*
 * Throws seeded random touches, page swipes and host pauses at the spa and checks after every step
 * that the counters stay in range. A second test presses the back key while the scene is still
 * coming in with a finger down. Both finish by leaving the scene and checking that its layer is
 * gone and that no shower loop plays on.
 */
#include <gtest/gtest.h>

#include <random>

#include "SpaFixture.h"
#include "kestrel/Application.h"
#include "kestrel/Director.h"

using namespace kestrel;
using namespace SpaData;

namespace {

class SpaMonkeyTest : public SpaFixture {
  protected:
    // A failed ASSERT here leaves just this helper, so the hammering goes on and may report
    // further steps.
    void expectSaneState() {
        ASSERT_GE(st().SpaTool, 0);
        ASSERT_LE(st().SpaTool, kToolCount);
        ASSERT_GE(st().CucumbersPlaced, 0);
        ASSERT_LE(st().CucumbersPlaced, 2);
        ASSERT_LE(st().LeftEyeCovered + st().RightEyeCovered, 2);
        // Strictly less, unlike the other upper bounds: the ninth wipe sets the count back to 0,
        // so a full set is never seen between steps.
        ASSERT_LT(st().DropsWiped, kDropsPerSet);
        ASSERT_LE(st().PimplesPopped, kPimpleCount);
        ASSERT_LE(st().CirclesCleared, 2);
    }
};

// Fingers anywhere, several at once, lifted, cancelled or forgotten, pages
// turned, the host pausing; then the back key. Nothing may stay behind.
TEST_F(SpaMonkeyTest, HammeringTheSceneLeavesNothingBehind) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        enterSpa();
        std::mt19937 rng(seed);
        // Draws from 0 to n - 1. The generator starts from the seed shown in the trace, so a
        // failing run can be repeated.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        auto anywhere = [&] {
            // Mostly the tray and the face, sometimes beyond the screen.
            const int where = pick(10);
            if (where < 4) return Point(float(pick(768)), float(pick(275)));
            if (where < 9) return Point(float(pick(768)), float(275 + pick(749)));
            // One draw in ten lands here, with x from -400 to 1199 and y from -300 to 1299.
            return Point(float(pick(1600) - 400), float(pick(1600) - 300));
        };
        // Remembers which fingers are down, so that moves, lifts and cancels go just to fingers
        // that have touched, and no finger goes down twice.
        bool down[3] = {};
        for (int step = 0; step < 1500; ++step) {
            const int finger = pick(3);
            const Point at = anywhere();
            switch (pick(12)) {
                case 0:
                case 1:
                    if (!down[finger]) touchDown(at, finger), down[finger] = true;
                    break;
                case 2:
                case 3:
                case 4:
                case 5:
                    if (down[finger]) touchMove(at, finger);
                    break;
                case 6:
                    if (down[finger]) touchUp(at, finger), down[finger] = false;
                    break;
                case 7:
                    if (down[finger]) touchCancel(at, finger), down[finger] = false;
                    break;
                case 8:
                    slide(Point(float(100 + pick(600)), 40), Point(float(100 + pick(600)), 40));
                    break;
                case 9:
                    Application::shared()->enterBackground();
                    // Zero to two frames pass in the background, so returning at once is covered
                    // too.
                    advanceFrames(pick(3));
                    Application::shared()->enterForeground();
                    break;
                default:
                    advanceFrames(1 + pick(20));
                    break;
            }
            expectSaneState();
        }
        // Fingers still down are lifted first, since a tool in hand would rightly keep SpaTool
        // from being NoTool.
        for (int finger = 0; finger < 3; ++finger)
            if (down[finger]) touchUp(Point(700, 700), finger);
        EXPECT_EQ(st().SpaTool, NoTool);
        backKey();
        advanceSeconds(2);
        EXPECT_EQ(runningLayer<Spa_View>(), nullptr);
        EXPECT_EQ(loopsPlaying("Spa_shower.mp3"), 0);
        EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 0);
        TearDown();
        SetUp();
    }
}

TEST_F(SpaMonkeyTest, TheBackKeyDuringTheEntryOrWithAToolInHand) {
    // Enters by hand because enterSpa() waits 1.6 s, and the touches here must arrive before the
    // entry has finished.
    RunningPhase = 1;
    spa = enter<Spa_View>(Spa_View::scene());
    touchDown(kTray[TrayShower1].position);
    touchMove(Point(500, 500));
    for (int frame = 0; frame < 90; ++frame) {
        // The key is pressed again in each of 90 frames, so leaving must also bear repeated
        // requests.
        backKey();
        advanceFrames(1);
    }
    EXPECT_EQ(loopsPlaying("Spa_shower.mp3"), 0);
    advanceSeconds(2);
    EXPECT_EQ(runningLayer<Spa_View>(), nullptr);
    // The finger outlives the scene; its late lift must not bring the shower's loop back.
    touchUp(Point(500, 500));
    EXPECT_EQ(loopsPlaying("Spa_shower.mp3"), 0);
}

}  // namespace
