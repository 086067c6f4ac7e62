/*
 * Plays the blemish page of the spa scene by hand: pimples popped, brow hairs plucked and dark
 * circles rubbed away, each with its own tool. A test takes a tool from the tray, moves the finger
 * so that the tool's probe, not the finger, reaches a target, and then reads the scene's nodes,
 * its state counters, the sounds and the log. When the last target of a kind is done, the tool
 * goes back to the tray while the finger is still down. The sparkle that follows is checked a
 * moment later.
 */
#include <gtest/gtest.h>

#include "SpaFixture.h"

using namespace kestrel;
using namespace SpaData;

namespace {

// Touch points that put each tool's probe on a point of the face.
Point removerOn(Point p) { return Point(p.x + 105, p.y - 165); }
// The probe is at the finger's x - 165 and y + 165, so the opposite is added here: a hair at (300,
// 700) needs the finger at (465, 535).
Point pluckerOn(Point p) { return Point(p.x + 165, p.y - 165); }
// This tool reaches the other way in x: its probe is at the finger's x + 85 and y + 140.
Point circleRemoverOn(Point p) { return Point(p.x - 85, p.y - 140); }

class SpaBlemishWorkTest : public SpaFixture {
  protected:
    void SetUp() override {
        SpaFixture::SetUp();
        enterSpa();
        showPage(Blemish);
        // The tests compare exact counts of sounds and log lines, so records from entering and
        // turning pages must go first.
        clearRecords();
    }
};

TEST_F(SpaBlemishWorkTest, TheRemoverPopsAllNinePimplesAndPutsItselfBack) {
    take(kTray[TrayPimpleRemover].position);
    for (Sprite* marker : n().PimpleMarkers) EXPECT_TRUE(marker->isVisible());
    for (int i = 0; i < kPimpleCount; ++i) {
        SCOPED_TRACE(i);
        touchMove(removerOn(kPimplePoints[i]));
        EXPECT_FALSE(n().Pimples[i]->isVisible());
        // Each move pops exactly one pimple, so the points are far enough apart for a probe aimed
        // straight at one of them.
        EXPECT_EQ(st().PimplesPopped, i + 1);
        EXPECT_EQ(n().PimpleMarkers[i]->getPosition(), Point(1500000, 150000));
        EXPECT_EQ(n().PimpleBurst->getPosition(), kPimplePoints[i]);
        EXPECT_EQ(logCount("i " + std::to_string(i + 1)), 1);
        EXPECT_EQ(logCount("pimpler remove....." + std::to_string(i + 1)), 1);
    }
    EXPECT_EQ(effectCount("Spa_pimple remove.mp3"), 9);
    EXPECT_EQ(st().PimplesRemoved, 1);
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_EQ(held(HeldPimpleRemover)->getPosition(), Point(150000, 150000));
    EXPECT_TRUE(tray(TrayPimpleRemover)->isVisible());
    // The finger is still down and passes a pimple's place again, but with no tool in hand the
    // sound count stays at 9.
    touchMove(removerOn(kPimplePoints[0]));
    EXPECT_EQ(effectCount("Spa_pimple remove.mp3"), 9);
    touchUp(Point(700, 700));
    // Each marker went with its pimple, far off the screen.
    for (Sprite* marker : n().PimpleMarkers)
        EXPECT_FALSE(Rect(0, 0, 768, 1024).containsPoint(marker->getPosition()));
    advanceSeconds(0.3);
    EXPECT_EQ(sparkles(), 1);

    // Leaving page 3 keeps the face as it is.
    showPage(Cucumber);
    for (Sprite* pimple : n().Pimples) EXPECT_FALSE(pimple->isVisible());
}

TEST_F(SpaBlemishWorkTest, AProbeBetweenTwoPimplesPopsBoth) {
    take(kTray[TrayPimpleRemover].position);
    // The probe is an area, not a point: here it overlaps pimples 3 and 4, and one move handles
    // both, each with its own sound.
    touchMove(removerOn(Point(458, 456.5f)));
    EXPECT_FALSE(n().Pimples[3]->isVisible());
    EXPECT_FALSE(n().Pimples[4]->isVisible());
    EXPECT_EQ(st().PimplesPopped, 2);
    EXPECT_EQ(effectCount("Spa_pimple remove.mp3"), 2);
    touchUp(Point(700, 700));
}

TEST_F(SpaBlemishWorkTest, ThePluckerPullsTheHairsUnderItsTipOneSideAtATime) {
    take(kTray[TrayPlucker].position);
    EXPECT_TRUE(n().BrowMarkers[0]->isVisible());
    EXPECT_TRUE(n().BrowMarkers[1]->isVisible());
    // Hairs stand close: one move may pull a few neighbours, all of one brow.
    touchMove(pluckerOn(kBrows[0].points[3]));
    EXPECT_FALSE(n().BrowHairs[0][3]->isVisible());
    // How many hairs one move pulls is not fixed, so the log is compared with the counter: one
    // "LEFT" line per hair.
    EXPECT_EQ(logCount("LEFT"), st().HairsPlucked);
    EXPECT_EQ(logCount("Right"), 0);
    for (Sprite* hair : n().BrowHairs[1]) EXPECT_TRUE(hair->isVisible());
    // The first hair pulled hides the marker of its own brow and leaves the other one.
    EXPECT_FALSE(n().BrowMarkers[0]->isVisible());
    EXPECT_TRUE(n().BrowMarkers[1]->isVisible());
    EXPECT_EQ(st().LeftHairPlucked[3], 1);
    // The plucker shows its closed picture by the next frame and is open again 0.2 s later.
    advanceFrames(1);
    EXPECT_EQ(pictureOf(held(HeldPlucker)), "Spa_Plucker_Close.png");
    advanceSeconds(0.2);
    EXPECT_EQ(pictureOf(held(HeldPlucker)), "Spa_Plucker_Open.png");
    touchMove(pluckerOn(kBrows[1].points[3]));
    EXPECT_FALSE(n().BrowHairs[1][3]->isVisible());
    EXPECT_EQ(logCount("Right") + logCount("LEFT"), st().HairsPlucked);
    EXPECT_EQ(effectCount("Spa_eyebrow hair pick.mp3"), st().HairsPlucked);
    touchUp(Point(700, 700));
    for (Sprite* marker : n().BrowMarkers) EXPECT_FALSE(marker->isVisible());

    // The left marker comes back at the next pick-up, as hairs are left.
    take(kTray[TrayPlucker].position);
    EXPECT_TRUE(n().BrowMarkers[0]->isVisible());
    touchUp(Point(700, 700));
}

TEST_F(SpaBlemishWorkTest, TheTwentySixthHairEndsThePluckerOnce) {
    take(kTray[TrayPlucker].position);
    // Neighbours may already be gone when the probe reaches their point; a pulled hair is not
    // counted twice, so the total is exactly 13.
    for (Point p : kBrows[0].points) touchMove(pluckerOn(p));
    touchUp(Point(700, 700));
    ASSERT_EQ(st().HairsPlucked, 13);
    take(kTray[TrayPlucker].position);
    // No left hairs remain, so this pick-up does not bring the left marker back, unlike one after
    // a partly plucked brow.
    EXPECT_FALSE(n().BrowMarkers[0]->isVisible());
    EXPECT_TRUE(n().BrowMarkers[1]->isVisible());
    for (Point p : kBrows[1].points) touchMove(pluckerOn(p));
    // The counter ends one above the 26 hairs, while the sounds below number 26. BrowsPlucked is
    // what tells that the work is done.
    EXPECT_EQ(st().HairsPlucked, 27);
    EXPECT_EQ(st().BrowsPlucked, 1);
    EXPECT_EQ(st().SpaTool, NoTool);
    // The plucker is parked at y 15000, the two other tools of this page at 150000.
    EXPECT_EQ(held(HeldPlucker)->getPosition(), Point(150000, 15000));
    EXPECT_EQ(n().BrowMarkers[0]->getPosition(), Point(150000, 150000));
    EXPECT_TRUE(tray(TrayPlucker)->isVisible());
    EXPECT_EQ(effectCount("Spa_eyebrow hair pick.mp3"), 26);
    touchUp(Point(700, 700));
    advanceSeconds(0.3);
    EXPECT_EQ(sparkles(), 1);
    for (auto& brow : n().BrowHairs)
        for (Sprite* hair : brow) EXPECT_FALSE(hair->isVisible());
}

TEST_F(SpaBlemishWorkTest, DarkCirclesFadeInStepsLeftFirst) {
    // "rubs" is a running total for one circle. Opacity changes at 20, 40, 60 and 80 rubs and
    // holds in between: 19 still gives 255, 20 gives 180, and so does 39.
    const struct {
        int rubs;
        int opacity;
    } steps[] = {{19, 255}, {20, 180}, {39, 180}, {40, 120}, {60, 70}, {79, 70}, {80, 0}};
    take(kTray[TrayDarkCircleRemover].position);
    EXPECT_TRUE(n().CircleMarkers[0]->isVisible());
    int done = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rubs);
        // Rubs just the difference to the row before: from 20 to 39 that is 19 more.
        rub(circleRemoverOn(kBrows[0].circle), step.rubs - done);
        done = step.rubs;
        EXPECT_EQ(n().DarkCircles[0]->getOpacity(), step.opacity);
    }
    EXPECT_FALSE(n().CircleMarkers[0]->isVisible());
    EXPECT_EQ(n().CircleMarkers[0]->getPosition(), Point(150000, 150000));
    EXPECT_EQ(st().CirclesCleared, 1);
    EXPECT_EQ(logCount("Left"), 80);
    // A cleared circle is rubbed no more.
    advanceSeconds(1);
    rub(circleRemoverOn(kBrows[0].circle), 5);
    EXPECT_EQ(st().LeftCircleRubs, 80);
    EXPECT_EQ(logCount("Left"), 80);
    // The circle was rubbed 85 times and made one sound, so the sound is not started per rub.
    EXPECT_EQ(effectCount("Spa_dark circle Remove.mp3"), 1);

    rub(circleRemoverOn(kBrows[1].circle), 80);
    EXPECT_EQ(n().DarkCircles[1]->getOpacity(), 0);
    // Both circles have to be clear for this. After the left one alone the tool stayed in hand,
    // which is why the right one could be rubbed without a new pick-up.
    EXPECT_EQ(st().DarkCirclesRemoved, 1);
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_EQ(held(HeldDarkCircleRemover)->getPosition(), Point(150000, 150000));
    EXPECT_TRUE(tray(TrayDarkCircleRemover)->isVisible());
    touchUp(Point(700, 700));
    advanceSeconds(0.3);
    EXPECT_EQ(sparkles(), 1);
    for (Sprite* marker : n().CircleMarkers) EXPECT_FALSE(marker->isVisible());
}

}  // namespace
