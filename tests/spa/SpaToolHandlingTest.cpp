/*
 * Checks how a tool passes from the tray into the hand and back: what a touch picks up, what
 * follows the finger, and what is undone when the touch ends. Holding a tool hides the settings
 * menu and stops the tray from being dragged; ending the touch brings back the menu and the tray
 * sprite and silences the loop. What a point on the tray gives depends on the page shown, so tests
 * turn to the page before taking a tool. Tool sounds share a lock that limits how often they
 * start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpaFixture.h"
#include "kestrel/Menu.h"
#include "shell/SettingPanel.h"
#include "shell/TrayScrollLayer.h"
#include "spa/SpaToolHandler.h"

using namespace kestrel;
using namespace SpaData;

namespace {

class SpaToolHandlingTest : public SpaFixture {
  protected:
    bool menuShown() { return n().SettingsOverlay->getMenu()->isVisible(); }
};

struct PickUpCase {
    const char* name;
    int page;
    Point at;
    TrayItem lit;     // a napkin lit beforehand
    TrayItem hidden;  // a tray sprite hidden beforehand
    int tool;
};

// Points may repeat between pages: (370, 165) gives GreenShower on page 1 and BlueShower on page
// 2. A napkin can be taken once it is lit, and a slice while it is visible on the plate, hence the
// rows that keep the point and change one sprite.
const PickUpCase kPickUps[] = {
    {"green jar", 1, {100, 165}, NoTray, NoTray, GreenBrush},
    {"green brush handle", 1, {200, 125}, NoTray, NoTray, GreenBrush},
    {"page-1 shower", 1, {370, 165}, NoTray, NoTray, GreenShower},
    {"dimmed page-1 napkin", 1, {620, 165}, NoTray, NoTray, NoTool},
    {"lit page-1 napkin", 1, {620, 165}, TrayNapkin1, NoTray, GreenNapkin},
    {"blue jar", 2, {100, 165}, NoTray, NoTray, BlueBrush},
    {"page-2 shower, where page 1's lies too", 2, {370, 165}, NoTray, NoTray, BlueShower},
    {"lit page-2 napkin", 2, {620, 165}, TrayNapkin2, NoTray, BlueNapkin},
    {"pimple remover", 3, {110, 165}, NoTray, NoTray, PimpleRemover},
    {"plucker", 3, {380, 145}, NoTray, NoTray, Plucker},
    {"dark-circle remover", 3, {630, 145}, NoTray, NoTray, DarkCircleRemover},
    {"slice A", 4, {75, 160}, NoTray, NoTray, CucumberA},
    {"slice B", 4, {165, 160}, NoTray, NoTray, CucumberB},
    {"slice A gone from the plate", 4, {75, 160}, NoTray, TrayCucumberA, NoTool},
    {"page-4 shower", 4, {380, 165}, NoTray, NoTray, CucumberShower},
    {"dimmed page-4 napkin", 4, {630, 165}, NoTray, NoTray, NoTool},
    {"lit page-4 napkin", 4, {630, 165}, TrayNapkin4, NoTray, CucumberNapkin},
    {"steamer", 5, {250, 195}, NoTray, NoTray, Steamer},
    {"dimmed page-5 napkin", 5, {530, 165}, NoTray, NoTray, NoTool},
    {"lit page-5 napkin", 5, {530, 165}, TrayNapkin5, NoTray, SteamNapkin},
    {"the face", 1, {384, 600}, NoTray, NoTray, NoTool},
    {"the tray between tools", 3, {250, 60}, NoTray, NoTray, NoTool},
};

TEST_F(SpaToolHandlingTest, PickUpTakesTheFirstToolOfThePageShownThatMayBeTaken) {
    for (const PickUpCase& c : kPickUps) {
        SCOPED_TRACE(c.name);
        enterSpa();
        showPage(c.page);
        // The page reset dims the napkins and restores the slices of pages
        // not shown; the case's own set-up is made on the page shown.
        if (c.lit != NoTray) tray(c.lit)->setOpacity(255);
        if (c.hidden != NoTray) tray(c.hidden)->setVisible(false);
        // Clearing the records after the set-up makes the tap count below belong to this one
        // touch.
        clearRecords();
        take(c.at);
        EXPECT_EQ(st().SpaTool, c.tool);
        // The condition relies on NoTool being zero.
        EXPECT_EQ(effectCount("Spa_Tap button.mp3"), c.tool ? 1 : 0);
        // Menu and tray dragging follow one rule: on with an empty hand, off with a tool in it.
        EXPECT_EQ(menuShown(), c.tool == NoTool);
        EXPECT_EQ(n().ToolTray->isDragEnabled(), c.tool == NoTool);
        touchUp(c.at);
        EXPECT_EQ(st().SpaTool, NoTool);
        EXPECT_TRUE(menuShown());
        // gtest sets the fixture up once for the whole test, so the rows rebuild it by hand. The
        // last SetUp leaves a live fixture for gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(SpaToolHandlingTest, ATakenToolDraggedOverTheTrayDoesNotTurnThePage) {
    enterSpa();
    take(kTray[TrayShower1].position);
    touchMove(Point(100, 150));
    touchMove(Point(20, 150));
    touchUp(Point(20, 150));
    // Half a second gives a page turn, had one begun, time to move the tray.
    advanceSeconds(0.5);
    EXPECT_EQ(Which_Page, 1);
    EXPECT_EQ(n().ToolTray->getPositionX(), 0);
}

TEST_F(SpaToolHandlingTest, EachPromptPlaysOncePerVisitAndStopsTheOpeningVoice) {
    enterSpa();
    ASSERT_TRUE(isPlaying(st().OpeningVoice));
    take(kTray[TrayGreenMask].position);
    touchUp(Point(700, 700));
    EXPECT_FALSE(isPlaying(st().OpeningVoice));
    // Jar and brush handle both put the green brush in the hand and share one prompt, so this
    // second pick-up adds no voice.
    take(kTray[TrayGreenBrush].position);
    touchUp(Point(700, 700));
    EXPECT_EQ(effectCount("Spa_put on some face mask .mp3"), 1);

    showPage(Cucumber);
    take(kTray[TrayCucumberA].position);
    touchUp(Point(700, 700));
    take(kTray[TrayCucumberB].position);
    touchUp(Point(700, 700));
    take(kTray[TrayShower4].position);
    touchUp(Point(700, 700));
    EXPECT_EQ(effectCount("Spa_put on the eye mask .mp3"), 1);
    EXPECT_EQ(effectCount("Spa_shower please.mp3"), 1);

    showPage(BlueMask);
    take(kTray[TrayShower2].position);  // its own flag, the same prompt
    touchUp(Point(700, 700));
    EXPECT_EQ(effectCount("Spa_shower please.mp3"), 2);

    showPage(Steam);
    clearRecords();
    take(kTray[TraySteamer].position);
    touchUp(Point(700, 700));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Spa_Tap button.mp3"});
}

TEST_F(SpaToolHandlingTest, TheHeldToolFollowsTheFingerAndGoesBackAtTheEnd) {
    enterSpa();
    take(kTray[TrayGreenMask].position);
    touchMove(Point(300, 400));
    Sprite* brush = held(HeldGreenBrush);
    EXPECT_EQ(brush->getPosition(), Point(360, 470));
    EXPECT_EQ(brush->getRotation(), -35);
    EXPECT_EQ(brush->getZOrder(), 34);
    // The brush is drawn 60 right of and 70 above the finger, while its hit probe lies at +110,
    // +123.
    EXPECT_EQ(n().HitProbe->getPosition(), Point(410, 523));
    EXPECT_FALSE(tray(TrayGreenBrush)->isVisible());
    EXPECT_TRUE(tray(TrayGreenMask)->isVisible());
    touchUp(Point(300, 400));
    EXPECT_EQ(brush->getPosition(), Point(1500000, 1500000));
    EXPECT_TRUE(tray(TrayGreenBrush)->isVisible());
    EXPECT_EQ(logLines().back(), "ccp(POSX*300,POSY*400)");

    take(kTray[TrayShower1].position);
    EXPECT_FALSE(tray(TrayShower1)->isVisible());
    EXPECT_EQ(held(HeldShower1)->getPosition(), Point(780, -245));
    EXPECT_EQ(n().ShowerSpray->getPosition(), Point(260, 320));
    touchMove(Point(500, 500));
    EXPECT_EQ(n().HitProbe->getPosition(), Point(380, 620));
    touchUp(Point(500, 500));
    // Here x alone takes the shower and its spray off the screen; their y values, 90 and 660,
    // still lie within its height.
    EXPECT_EQ(held(HeldShower1)->getPosition(), Point(-43910, 90));
    EXPECT_EQ(n().ShowerSpray->getPosition(), Point(100490, 660));
    EXPECT_TRUE(tray(TrayShower1)->isVisible());
}

TEST_F(SpaToolHandlingTest, AToolSoundPlaysAtMostEveryPointEightSeconds) {
    enterSpa();
    take(kTray[TrayGreenMask].position);
    // The first move plays the sound and the second, with no time passed, is held back. At 0.7 s
    // it is still too early; at 0.7 + 0.15 = 0.85 s the 0.8 s are over.
    rub(Point(270, 480), 2);
    EXPECT_EQ(effectCount("Spa_green mask.mp3"), 1);
    advanceSeconds(0.7);
    rub(Point(270, 480), 1);
    EXPECT_EQ(effectCount("Spa_green mask.mp3"), 1);
    advanceSeconds(0.15);
    rub(Point(270, 480), 1);
    EXPECT_EQ(effectCount("Spa_green mask.mp3"), 2);
}

// A touch the system takes away puts the tool back as a lifted one does.
TEST_F(SpaToolHandlingTest, ACancelledTouchPutsTheToolBack) {
    enterSpa();
    take(kTray[TrayShower1].position);
    touchMove(Point(500, 500));
    ASSERT_TRUE(isPlaying(st().ShowerLoopId));
    ASSERT_TRUE(spa->isScheduled(timerSelector(&Spa_View::SCheduleForSHower)));
    touchCancel(Point(500, 500));
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_FALSE(isPlaying(st().ShowerLoopId));
    EXPECT_FALSE(spa->isScheduled(timerSelector(&Spa_View::SCheduleForSHower)));
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(tray(TrayShower1)->isVisible());
    EXPECT_FALSE(Rect(0, 0, 768, 1024).containsPoint(held(HeldShower1)->getPosition()));

    // The next touch on the face carries no tool.
    touchDown(Point(500, 500));
    // A tool left in the hand would start the shower loop again on this move.
    touchMove(Point(520, 520));
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_EQ(loopsPlaying("Spa_shower.mp3"), 0);
    touchUp(Point(520, 520));
}

// The release of an earlier touch's sound must not free the lock a loop holds.
TEST_F(SpaToolHandlingTest, AStaleSoundReleaseCannotStartASecondSteamLoop) {
    enterSpa();
    showPage(Blemish);
    take(kTray[TrayDarkCircleRemover].position);
    // The finger goes to (178, 416), which is 85 left of and 140 below (263, 556), the point where
    // the remover is to work.
    rub(Point(263 - 85, 556 - 140), 1);
    ASSERT_EQ(effectCount("Spa_dark circle Remove.mp3"), 1);
    touchUp(Point(700, 700));
    // Two quick page turns, with no frame between, and the steamer.
    slide(Point(700, 40), Point(100, 40));
    slide(Point(700, 40), Point(100, 40));
    ASSERT_EQ(Which_Page, Steam);
    take(kTray[TraySteamer].position);
    // No frame has passed since the remover's sound, so the release of that sound is still to come
    // when the loop takes the lock.
    rub(Point(384, 500), 1);
    EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 1);
    // 0.9 s outlast the 0.8 s lock, so the old release would fall due in this wait. Had it freed
    // the lock, the moves that follow could start a second loop.
    advanceSeconds(0.9);
    rub(Point(384, 500), 3);
    EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 1);
    touchUp(Point(384, 500));
    EXPECT_EQ(loopsPlaying("Spa_steam machine.mp3"), 0);
}

// Only the first finger of a gesture handles tools.
TEST_F(SpaToolHandlingTest, ASecondFingerCannotTakeASecondTool) {
    enterSpa();
    touchDown(kTray[TrayGreenMask].position, 0);
    touchDown(kTray[TrayShower1].position, 1);
    EXPECT_EQ(st().SpaTool, GreenBrush);
    EXPECT_EQ(effectCount("Spa_Tap button.mp3"), 1);
    EXPECT_TRUE(tray(TrayShower1)->isVisible());
    touchMove(Point(500, 500), 1);
    // The second finger moves neither the shower, which stays at its resting place, nor the brush,
    // whose strokes stay at 0.
    EXPECT_EQ(held(HeldShower1)->getPosition(), kHeld[HeldShower1].position);
    EXPECT_EQ(st().GreenStrokes, 0);
    touchUp(Point(500, 500), 1);
    EXPECT_EQ(st().SpaTool, GreenBrush);
    EXPECT_FALSE(menuShown());

    touchMove(Point(270, 480), 0);
    EXPECT_EQ(st().GreenStrokes, 1);
    touchUp(Point(270, 480), 0);
    EXPECT_EQ(st().SpaTool, NoTool);
    EXPECT_TRUE(menuShown());

    // A new gesture may start with any finger.
    touchDown(kTray[TrayShower1].position, 1);
    EXPECT_EQ(st().SpaTool, GreenShower);
    touchUp(Point(500, 500), 1);
}

TEST_F(SpaToolHandlingTest, LeavingWithAToolInHandLeavesNoLoopPlaying) {
    enterSpa();
    take(kTray[TrayShower1].position);
    touchMove(Point(500, 500));
    ASSERT_EQ(loopsPlaying("Spa_shower.mp3"), 1);
    // The back key comes while the finger is still down, so no touchUp stops the loop; leaving the
    // scene has to do it.
    backKey();
    advanceSeconds(2);
    EXPECT_EQ(runningLayer<Spa_View>(), nullptr);
    EXPECT_EQ(loopsPlaying("Spa_shower.mp3"), 0);
}

}  // namespace
