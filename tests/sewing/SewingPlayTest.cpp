/*
 * Plays the sewing game through touches and its clock and checks its three endings: caught, won
 * and out of time. A test enters the scene with scripted random draws, which settle how long the
 * teacher is away, runs frames until she is present or gone, presses or releases the sew button,
 * and then reads the view's state, schedules, figures and sounds. The draws have to be scripted
 * before the scene is entered. Later tests cover what follows: replay, the back key, the home
 * button and a long run of random touches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SewingFixture.h"
#include "kestrel/Action.h"
#include "kestrel/Label.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;
using Kind = AudioEngine::Event::Kind;
using Result = SewingPlay::Result;

namespace {

// Adds to the fixture the checks that several endings share. They read the current `view`, so they
// hold for the scene entered last and not for one that a replay has put in its place.
class SewingPlayTest : public SewingFixture {
  protected:
    // Every draw of the game gives v: with 1, N is 6 and every end pose the
    // "_EB" one; with 0, N is 5 and the plain poses.
    void enterWithEveryDraw(uint32_t v, bool withHint = false) {
        // One value repeated 2000 times, so a test need not know how many draws come before the
        // one it is about.
        enterSewing(withHint, std::deque<uint32_t>(2000, v));
    }
    // Until the teacher has left on her first cycle.
    double untilAway() {
        // Gives the scene time at which she left. If she never leaves, the wait ends at its limit
        // of 70 s and returns that time without failing, so the checks that follow have to notice.
        return when([&] { return !view->isTeacherPresent(); });
    }
    float bar() const { return w().topBar->getPercentage(); }
    // Counts the actions on the view itself. Filling and emptying the bar each show up here as
    // one, so a count of 2 would mean that two runners move the bar at once.
    int layerActions() const { return int(actionsOf(view).size()); }
    std::vector<std::string> figureQueue(const SkeletonAnimation* figure) const {
        return queueOf(figure);
    }
    // Pictures that show: visible with their ancestors, not scaled to nothing.
    static bool shown(const Node* node) {
        return node->isVisibleWithAncestors() && node->getScaleX() > 0 && node->getScaleY() > 0;
    }
    // Call it only when the popup has finished growing. The popup of the given result must be at
    // full scale and the other two at 0, so a second ending on top of the first would show up as
    // well.
    void expectEndingShown(Result result) {
        const auto& wk = w();
        EXPECT_EQ(view->getGameState(), sewingView::kOver);
        EXPECT_EQ(view->decideResult(), result);
        EXPECT_FLOAT_EQ(wk.caughtPopup->getScale(), result == Result::Caught ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(wk.winPopup->getScale(), result == Result::Win ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(wk.timeUpPopup->getScale(), result == Result::TimeUp ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(wk.backdrop->getScale(), 5);
        EXPECT_FLOAT_EQ(wk.replayButton->getScaleX(), 1);
        EXPECT_FLOAT_EQ(wk.replayButton->getScaleY(), 0.9f);
    }
    // The poses as queued at the ending: the first plays, the second waits.
    void expectPoses(const char* teacherFirst, const char* teacherThen, const char* girlFirst,
                     const char* girlThen) {
        // The list holds the playing animation first and then what is queued, so equality also
        // proves that no third one waits. It has to be read while the first pose still plays;
        // afterwards the list would start with the second.
        EXPECT_EQ(figureQueue(w().teacher), (std::vector<std::string>{teacherFirst, teacherThen}));
        EXPECT_EQ(figureQueue(w().idleGirl), (std::vector<std::string>{girlFirst, girlThen}));
        EXPECT_TRUE(w().teacher->isCurrentLooping(0));
        EXPECT_TRUE(w().teacher->queuedAnimations(0).front().loop);
        EXPECT_TRUE(w().idleGirl->isCurrentLooping(0));
        EXPECT_TRUE(w().idleGirl->queuedAnimations(0).front().loop);
    }
    // Fails on any timer outside the list, but does not ask that the allowed ones be there.
    void expectNothingScheduledBut(std::vector<TimerSelector> allowed) {
        for (const auto& timer : timersOf(view)) {
            bool ok = false;
            for (TimerSelector s : allowed) ok |= timer.selector == s;
            EXPECT_TRUE(ok);
        }
    }
};

TEST_F(SewingPlayTest, HoldingFillsTheBarByAFifthOfAPercentTwiceAFrameUpToExactlyAHundred) {
    // N is the draw plus 5 in these tests: 0 gives 5, 1 gives 6 and 5 gives 10. A full bar takes
    // about 4.2 s, so 10 s leave room to fill it before she returns.
    enterSewing(false, {5});  // N = 10: she is away for 10 s
    untilAway();
    // Forgets the sounds and log lines of the entry, so that the exact comparisons below see the
    // press alone.
    AudioEngine::shared().clearEvents();
    log().clear();
    press();
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"play button.mp3"});
    EXPECT_TRUE(view->isPlayerSewing());
    EXPECT_EQ(view->getBarDirection(), sewingView::kBarFilling);
    EXPECT_TRUE(w().sewingGirl->isVisible());
    EXPECT_FALSE(w().idleGirl->isVisible());
    EXPECT_FALSE(w().sewIcon->isVisible());
    EXPECT_TRUE(w().sewingIcon->isVisible());
    EXPECT_TRUE(w().machineHand->isVisible());
    EXPECT_TRUE(w().frontHand->isVisible());
    EXPECT_TRUE(w().backHand->isVisible());
    EXPECT_TRUE(scheduled(timerSelector(&sewingView::machine_animatioin)));
    EXPECT_EQ(layerActions(), 1);
    ASSERT_EQ(actionsOf(w().dressFill).size(), 1u);
    EXPECT_EQ(actionsOf(w().dressFill).front()->describe(), "ProgressFromTo");
    EXPECT_EQ(logLines(), std::vector<std::string>{"start the progressbar"});

    struct Step {
        int frames;
        float percent;
    };
    int done = 0;
    // The frame numbers are totals since the press, and the loop advances only by the difference:
    // 1, then 9, 90 and 149 more. At 0.4 a frame, 249 frames give 99.6, one frame short of a win.
    for (const Step& s : {Step{1, 0.4f}, Step{10, 4}, Step{100, 40}, Step{249, 99.6f}}) {
        advanceFrames(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(bar(), s.percent, 0.01) << s.frames;
        EXPECT_EQ(view->getGameState(), sewingView::kRunning);
    }
    // The dress fills over 15 s, the bar in about 4.2.
    EXPECT_NEAR(w().dressFill->getPercentage(), 100.0 * 249 / 60 / 15, 0.5);
    // By plain arithmetic the 250th frame reaches 100 and another would make 100.4. The exact
    // comparison therefore shows that the bar stops at 100.
    advanceFrames(2);
    EXPECT_EQ(bar(), 100);
    EXPECT_EQ(view->getGameState(), sewingView::kOver);
    EXPECT_EQ(view->decideResult(), Result::Win);
}

TEST_F(SewingPlayTest, AReleaseEmptiesTheBarFromFiftyInTwoHundredFiftyFrames) {
    enterSewing(false, {5});
    untilAway();
    press();
    advanceFrames(125);
    EXPECT_NEAR(bar(), 50, 0.01);
    // 125 frames at 0.4 come to 50 only within rounding. Setting the value outright lets the
    // frames down to 0 be counted exactly.
    w().topBar->setPercentage(50);
    log().clear();
    release();
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"stop the progressbar", "ccp(POSX*65,POSY*177)"}));
    EXPECT_FALSE(view->isPlayerSewing());
    EXPECT_EQ(view->getBarDirection(), sewingView::kBarEmptying);
    EXPECT_FALSE(w().sewingGirl->isVisible());
    EXPECT_TRUE(w().idleGirl->isVisible());
    EXPECT_TRUE(w().sewIcon->isVisible());
    EXPECT_FALSE(w().sewingIcon->isVisible());
    EXPECT_FALSE(w().machineHand->isVisible());
    EXPECT_FALSE(scheduled(timerSelector(&sewingView::machine_animatioin)));
    // The dress loses its progress at once, while the bar goes down bit by bit.
    EXPECT_EQ(w().dressFill->getPercentage(), 0);
    EXPECT_TRUE(actionsOf(w().dressFill).empty());
    // Still one action: the emptying has taken the place of the filling instead of running beside
    // it.
    EXPECT_EQ(layerActions(), 1);
    advanceFrames(1);
    EXPECT_NEAR(bar(), 49.8, 0.01);
    // Emptying goes at 0.2 a frame, half the speed of filling. After 249 frames 0.2 is left, the
    // 250th takes it to 0, and the 30 after that must not push it below.
    advanceFrames(248);
    EXPECT_GT(bar(), 0);
    advanceFrames(1);
    EXPECT_EQ(bar(), 0);
    advanceFrames(30);
    EXPECT_EQ(bar(), 0);
}

TEST_F(SewingPlayTest, EveryPressFillsAtTheSameRate) {
    enterSewing(false, {5});
    untilAway();
    press();
    advanceFrames(20);
    release();
    advanceFrames(10);
    const float before = bar();
    // 20 frames of filling give 8, 10 frames of emptying take 2, so 6 remain.
    EXPECT_NEAR(before, 8 - 2, 0.01);
    press();
    // A press during the emptying has to replace that runner. If both went on, ten frames would
    // add 2 instead of 4.
    EXPECT_EQ(layerActions(), 1);
    advanceFrames(10);
    EXPECT_NEAR(bar(), before + 4, 0.01);
    // A second finger on the button is one more press, not a second runner.
    touchDown(kSewButton, 1);
    advanceFrames(10);
    EXPECT_EQ(layerActions(), 1);
    EXPECT_NEAR(bar(), before + 8, 0.01);
}

TEST_F(SewingPlayTest, OnlyAReleaseOnTheButtonStopsHer) {
    enterSewing(false, {5});
    untilAway();
    press();
    touchMove(kAway);
    // The finger slides off and lifts elsewhere, which does not count as a release, so five more
    // frames still fill the bar to 2.
    touchUp(kAway);
    advanceFrames(5);
    EXPECT_TRUE(view->isPlayerSewing());
    EXPECT_NEAR(bar(), 2, 0.01);
    // A cancelled touch leaves her sewing as well.
    touchDown(kAway, 2);
    touchCancel(kAway, 2);
    EXPECT_TRUE(view->isPlayerSewing());
    // A touch that begins elsewhere and ends on the button is a release.
    touchDown(kAway);
    touchMove(kSewButton);
    touchUp(kSewButton);
    EXPECT_FALSE(view->isPlayerSewing());
    EXPECT_FALSE(w().machineHand->isVisible());
    // The bar falls from 2 to 1 in five frames, which shows that the release took effect although
    // this touch began elsewhere.
    advanceFrames(5);
    EXPECT_NEAR(bar(), 1, 0.01);
    // And one with nothing pressed before only empties a bar that is empty.
    runTo(now() + 1);
    // The second just waited is 60 frames, far more than the five needed to empty the last 1
    // percent, so the bar is at 0 before this touch.
    touchDown(kAway);
    touchUp(kSewButton);
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(view->getGameState(), sewingView::kRunning);
}

TEST_F(SewingPlayTest, TheClockTicksTurnsRedAndRunsOutIntoTimesUp) {
    enterWithEveryDraw(1);  // never pressed: no other ending
    const auto& wk = w();
    AudioEngine::shared().clearEvents();
    std::vector<int> clockSoundsAt;
    bool redBefore20 = false;
    int lastShown = 60;
    // Goes frame by frame so that no tick is missed. The limit of 70 s only keeps a stuck clock
    // from looping for ever; the time check after the loop would then fail.
    while (view->getSecondsLeft() > 0 && now() < 70) {
        // The list of effects only grows during the loop, so everything from this index on was
        // played in the frame that follows and belongs to the second then shown.
        const std::size_t before = effectsPlayed().size();
        advanceFrames(1);
        const auto played = effectsPlayed();
        for (std::size_t i = before; i < played.size(); ++i)
            if (played[i] == "clock.mp3") clockSoundsAt.push_back(view->getSecondsLeft());
        if (view->getSecondsLeft() > 20 && wk.clock->getColor() == Color3(255, 0, 0))
            redBefore20 = true;
        EXPECT_EQ(wk.clock->getString(), std::to_string(view->getSecondsLeft()));
        // At most one second may go per frame; a jump would mean two clocks running.
        EXPECT_LE(lastShown - view->getSecondsLeft(), 1);
        lastShown = view->getSecondsLeft();
    }
    // The first tick 2.5 s after the start, then one a second.
    EXPECT_NEAR(now(), kStart + 2.5 + 59, 0.05);
    // These are the seconds left when the sound came: every other second from 10 down to 2, and
    // then 1 as well.
    EXPECT_EQ(clockSoundsAt, (std::vector<int>{10, 8, 6, 4, 2, 1}));
    EXPECT_FALSE(redBefore20);
    EXPECT_EQ(wk.clock->getColor(), Color3(255, 0, 0));
    EXPECT_EQ(wk.clock->getString(), "0");
    EXPECT_EQ(view->getGameState(), sewingView::kOver);
    EXPECT_EQ(view->getTimeUpFlag(), 2);
    EXPECT_EQ(bar(), 0);
    // The end check, the teacher's cycle and the clock must all be gone by now; only the step that
    // brings on the ending may still wait.
    expectNothingScheduledBut({timerSelector(&sewingView::level_complet_animtion)});

    const double end = now();
    // The poses come 1 s after the clock runs out, and the extra 0.02 s is a frame's leeway. The
    // popup is still at scale 0 at 1.95 s after that and full by 2.55 s.
    runTo(end + 1.02);
    EXPECT_TRUE(wk.teacher->isVisible());
    EXPECT_EQ(wk.teacher->getPosition(), Point(521, 100));
    EXPECT_EQ(wk.teacher->getZOrder(), 10);
    expectPoses("Ideal_Happy_EB", "Ideal_Happy", "Ideal_Sad_EB", "Ideal_Sad");
    runTo(end + 1 + 1.95);
    EXPECT_FLOAT_EQ(wk.timeUpPopup->getScale(), 0);
    runTo(end + 1 + 2.55);
    expectEndingShown(Result::TimeUp);
}

TEST_F(SewingPlayTest, PressingWhileSheSewsOrThinksIsCaughtAtOnce) {
    struct Case {
        const char* when;
        uint32_t draws;
        double at;  // after the first cycle began
        const char* teacherFirst;
    };
    // The draw picks both N and the teacher's first pose: with 1 she sews for a second before she
    // thinks, with 0 she thinks from the start.
    const Case cases[] = {
        {"sewing", 1, 0.3, "Ideal_Angry_EB"},
        {"thinking", 1, 1.5, "Ideal_Angry_EB"},       // N = 6: thinking from 1 s
        {"thinking at once", 0, 0.5, "Ideal_Angry"},  // N = 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // All cases run in one test on one fixture, so what the last scene left has to be reset
        // before the next one is entered.
        restoreInitialGameState();
        enterWithEveryDraw(c.draws);
        // Her first cycle has begun once this selector is scheduled, and the case's time counts
        // from there.
        const double t0 = when([&] { return scheduled(timerSelector(&sewingView::work_in_rend)); });
        runTo(t0 + c.at);
        // If she were away the press would be allowed and the case would prove nothing, so it
        // stops here.
        ASSERT_TRUE(view->isTeacherPresent());
        press();
        advanceFrames(1);
        EXPECT_EQ(view->getGameState(), sewingView::kOver);
        EXPECT_EQ(bar(), 0);
        EXPECT_FALSE(w().sewingGirl->isVisible());
        EXPECT_TRUE(w().idleGirl->isVisible());
        EXPECT_FALSE(w().effect->isVisible());
        advanceFrames(2);
        EXPECT_EQ(view->decideResult(), Result::Caught);
        // The girl's first pose is the "_EB" one for both draws here; only the teacher's follows
        // the case.
        expectPoses(c.teacherFirst, "Ideal_Angry", "Ideal_Sad_EB", "Ideal_Sad");
        EXPECT_EQ(w().teacher->getPosition(), Point(521, 100));
        EXPECT_FALSE(w().machineHand->isVisible());
        // The popup after 2 s.
        const double posed = now();
        runTo(posed + 1.9);
        EXPECT_FLOAT_EQ(w().caughtPopup->getScale(), 0);
        runTo(posed + 2.55);
        expectEndingShown(Result::Caught);
        // Pressing again, or the clock, changes nothing any more.
        AudioEngine::shared().clearEvents();
        // Once the game is over, a press makes no sound and the clock stands still, even over the
        // several seconds run here.
        const int secondsLeft = view->getSecondsLeft();
        press();
        release();
        runTo(posed + 8);
        EXPECT_EQ(count(effectsPlayed(), "play button.mp3"), 0);
        EXPECT_EQ(view->getSecondsLeft(), secondsLeft);
        EXPECT_EQ(view->decideResult(), Result::Caught);
    }
}

TEST_F(SewingPlayTest, SewingWhileSheIsAwayIsSafeUntilSheIsBack) {
    enterWithEveryDraw(1);  // N = 6, cutting cloth
    const double left = untilAway();
    // This press lasts three frames and brings the bar to about 1.2, so it can be neither a win
    // nor a return.
    runTo(left + 0.5);
    press();
    advanceFrames(3);
    EXPECT_EQ(view->getGameState(), sewingView::kRunning);
    release();
    advanceFrames(1);
    // Held through her return: caught the moment she is back.
    runTo(left + 5.5);
    press();
    // Pressed half a second before her return at 6 s, the bar gets to about 12 by then. The ending
    // can only come from her, not from a full bar.
    const double caught = when([&] { return view->getGameState() == sewingView::kOver; });
    EXPECT_NEAR(caught - left, 6, 0.05);
    EXPECT_TRUE(view->isTeacherPresent());
    advanceFrames(2);
    EXPECT_EQ(view->decideResult(), Result::Caught);
}

TEST_F(SewingPlayTest, AWinShowsTheTeacherTheSparkleAndACheer) {
    enterWithEveryDraw(1);  // N = 6; every cheer draw is "awesome.mp3"
    const double left = untilAway();
    // 0.2 s and 250 frames come to about 4.4 s, well within her 6 s away, so the bar fills before
    // she can catch the player.
    runTo(left + 0.2);
    AudioEngine::shared().clearEvents();
    press();
    const double won = when([&] { return view->getGameState() == sewingView::kOver; });
    EXPECT_NEAR(won - left, 0.2 + 250.0 / 60, 0.05);
    EXPECT_EQ(bar(), 100);
    EXPECT_TRUE(w().teacher->isVisible());
    EXPECT_FALSE(w().awayFigure->isVisible());
    EXPECT_EQ(w().teacher->getPosition(), Point(521, 100));
    EXPECT_EQ(w().teacher->getZOrder(), 10);
    // Exactly one cheer: a win noticed in two frames running would play it twice.
    EXPECT_EQ(count(effectsPlayed(), "awesome.mp3"), 1);
    EXPECT_FALSE(w().sewingGirl->isVisible());
    EXPECT_TRUE(w().idleGirl->isVisible());

    runTo(won + 0.25);
    // On a win the poses come 0.2 s after the end, not 1 s as when time runs out. It is the
    // teacher who is angry and the girl who is happy.
    expectPoses("Ideal_Angry_EB", "Ideal_Angry", "Ideal_Happy_EB", "Ideal_Happy");
    EXPECT_FALSE(w().warningShape->isVisible());
    runTo(won + 1.02);
    EXPECT_EQ(count(effectsPlayed(), "particle 1.mp3"), 1);
    // The view hands out no pointer to the sparkle, so it is looked up by type among the children.
    ParticleSystem* sparkle = nullptr;
    for (Node* child : view->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) sparkle = p;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->descriptionFile(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(sparkle->getPosition(), Point(512, 384));
    EXPECT_EQ(sparkle->getZOrder(), 30);
    // Letting go after the win changes nothing.
    release();
    // The flag stays true because the release is ignored once the game is over; otherwise the bar
    // would start to empty and the last check for 100 would fail.
    EXPECT_TRUE(view->isPlayerSewing());
    runTo(won + 0.2 + 2.55);
    expectEndingShown(Result::Win);
    EXPECT_EQ(bar(), 100);
}

TEST_F(SewingPlayTest, ThePlainPosesComeWithTheOtherDraw) {
    enterWithEveryDraw(0);  // N = 5, r = 1, cheer "amazing.mp3"
    const double left = untilAway();
    // Even with N at 5 there is time enough: 0.1 s and about 4.2 s of filling.
    runTo(left + 0.1);
    AudioEngine::shared().clearEvents();
    press();
    const double won = when([&] { return view->getGameState() == sewingView::kOver; });
    EXPECT_EQ(count(effectsPlayed(), "amazing.mp3"), 1);
    runTo(won + 0.25);
    expectPoses("Ideal_Angry", "Ideal_Angry", "Ideal_Happy", "Ideal_Happy");
}

TEST_F(SewingPlayTest, CheersAreTheTableWithNoneForDrawThree) {
    const char* expected[] = {
        "amazing.mp3",       "awesome.mp3",         "keep going.mp3",     "",
        "keep it up.mp3",    "lovely.mp3",          "o great.mp3",        "super fast.mp3",
        "thats awesome.mp3", "very inteligent.mp3", "you going great.mp3"};
    // The loop takes its bound from the game and reads the eleven entries above, so the two have
    // to grow together. The spelling of each name is compared as it stands.
    for (int draw = 0; draw < SewingPlay::kCheerCount; ++draw)
        EXPECT_STREQ(SewingPlay::cheerName(draw), expected[draw]) << draw;
    enterSewing(false, {3});
    AudioEngine::shared().clearEvents();
    // Called straight after entry, before the teacher's first cycle, which would otherwise take
    // the 3 for its N.
    view->sound();
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(SewingPlayTest, APressBeforeTheEndCheckRunsIsCaughtWhenItStarts) {
    enterSewing(true);
    runTo(1);
    tap(kHintClose);
    const double closed = now();
    // Three frames are 0.05 s, so the press falls well inside the half second between closing the
    // popup and the first end check. She sews in that time, but is not yet caught.
    advanceFrames(3);
    press();
    EXPECT_TRUE(view->isPlayerSewing());
    runTo(closed + 0.45);
    EXPECT_EQ(view->getGameState(), sewingView::kRunning);
    const double caught = when([&] { return view->getGameState() == sewingView::kOver; });
    EXPECT_NEAR(caught - closed, 0.5 + 0.01, 0.04);
    advanceFrames(2);
    EXPECT_EQ(view->decideResult(), Result::Caught);
}

TEST_F(SewingPlayTest, ReplayStartsAFreshGameAtOnceAndOnlyOnce) {
    enterWithEveryDraw(1);
    // Before an ending the replay button has no area.
    runTo(3);
    // The button has scale 0 until an ending, so a touch on its place hits nothing and the same
    // view must still be running.
    tap(kReplay);
    advanceFrames(1);
    EXPECT_EQ(runningLayer<sewingView>(), view);

    const double t0 = when([&] { return scheduled(timerSelector(&sewingView::work_in_rend)); });
    runTo(t0 + 0.2);
    press();
    // Long enough for the catch, the poses and the popup, which is full 2.55 s after them. The
    // check below stops the test if the button is not there to be tapped.
    runTo(now() + 2.6);
    ASSERT_FLOAT_EQ(w().replayButton->getScaleY(), 0.9f);
    sewingView* old = view;
    AudioEngine::shared().clearEvents();
    tap(kReplay);
    tap(kReplay);  // the first change wins
    // Both taps are heard, but only one may change the scene.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Other button.mp3", "Other button.mp3"}));
    advanceFrames(1);
    EXPECT_EQ(runningFade(), nullptr);
    sewingView* fresh = runningLayer<sewingView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // The global must point at the new scene's overlay. If the old scene cleared it on its way out
    // after the new one had set it, this would fail.
    EXPECT_EQ(setting_pane, fresh->getSettingsOverlay());
    EXPECT_EQ(fresh->getHint(), nullptr);
    EXPECT_EQ(fresh->getGameState(), sewingView::kRunning);
    EXPECT_EQ(fresh->getSecondsLeft(), 60);
    // Half a second is past the 0.2 s after which a game without the popup starts, so the end
    // check must be scheduled. The same view still running shows that the second tap brought no
    // further change.
    advanceFrames(30);
    EXPECT_TRUE(fresh->isScheduled(timerSelector(&sewingView::level_fail_and_level_complet)));
    EXPECT_EQ(runningLayer<sewingView>(), fresh);
}

TEST_F(SewingPlayTest, TheBackKeyLeavesFromEveryStateAndLeavesNothingBehind) {
    struct Case {
        const char* state;
        std::function<void()> reach;
    };
    // The lambdas take `view` by reference through the fixture, so each acts on the scene entered
    // just before it is called. With N at 6 she sews from 1.2 s to 2.2 s and thinks after that,
    // which is why 2 s and 2.7 s are chosen.
    const Case cases[] = {
        {"sewing teacher", [&] { runTo(2); }},
        {"thinking", [&] { runTo(kFirstCycle + 1.5); }},
        {"away, player sewing",
         [&] {
             untilAway();
             press();
             advanceFrames(30);
         }},
        {"caught, before the popup",
         [&] {
             runTo(2);
             press();
             advanceFrames(10);
         }},
        {"after the popup",
         [&] {
             runTo(2);
             press();
             runTo(now() + 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        restoreInitialGameState();
        enterWithEveryDraw(1);
        c.reach();
        sewingView* old = view;
        AudioEngine::shared().clearEvents();
        backKey();
        EXPECT_EQ(audioEvents(Kind::EffectStopAll).size(), 1u);
        // Read before the next frame, while the old view is still the one on stage. With no timers
        // left it cannot play on during the fade, and with the back key off a second press cannot
        // start another change.
        EXPECT_TRUE(timersOf(old).empty());
        EXPECT_FALSE(backKeyOn(old));
        advanceFrames(1);
        EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
        runTo(now() + 2);
        EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
        // The global must not keep pointing at the overlay of a scene that is gone.
        EXPECT_EQ(setting_pane, nullptr);
    }
}

TEST_F(SewingPlayTest, TheOverlaysHomeLeavesMidGame) {
    enterSewing(false, {5});
    untilAway();
    press();
    MenuItemImage* home = view->getSettingsOverlay()->getHomeButton();
    tap(Point(60, 960));
    runTo(now() + 1.1);
    AudioEngine::shared().clearEvents();
    // The button's position is relative to its parent, while a touch needs world coordinates. It
    // is read only after the overlay has had 1.1 s to move.
    tap(home->getParent()->convertToWorldSpace(home->getPosition()));
    EXPECT_TRUE(timersOf(view).empty());
    EXPECT_FALSE(audioEvents(Kind::EffectStopAll).empty());
    runTo(now() + 4);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

// What a monkey does: fingers anywhere, cancelled touches, the back key and
// a pause now and then; nothing may crash or outlive the scene.
TEST_F(SewingPlayTest, StandsAMonkey) {
    // Both sources of numbers start from fixed values, one for the game's draws and one for the
    // touches, so a failure does not depend on chance.
    Random::seed(7);
    enterSewing(true);
    std::uint32_t x = 12345;
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    // The scene is looked up anew each step instead of through `view`, since a replay may have
    // replaced it. Leaving for the chooser ends the loop.
    for (int step = 0; step < 3000 && runningLayer<sewingView>(); ++step) {
        const Point at(float(next() % 768), float(next() % 1024));
        const int finger = int(next() % 3);
        const unsigned kind = next() % 9;
        switch (kind) {
            case 0:
            case 1:
            case 2:
            case 3:
                // Raw touch events with nothing to pair them: a finger may lift, move or be
                // cancelled without ever having gone down.
                touchEvent(kind, at, finger);
                break;
            case 4:
                tap(kSewButton, finger);
                break;
            case 5:
                touchDown(kSewButton, finger);
                break;
            case 6:
                // Kept rare on purpose, because leaving the scene ends the run.
                if (next() % 40 == 0) backKey();
                break;
            case 7:
                Director::shared().stopAnimation();
                Director::shared().startAnimation();
                break;
            default:
                tap(kReplay);
                break;
        }
        // One to four frames, never none, so that each step lets the game react.
        advanceFrames(int(next() % 4) + 1);
    }
    runTo(now() + 3);
    // Still sewing, or back on the chooser with nothing of the workshop playing.
    const bool sewing = runningLayer<sewingView>() != nullptr;
    EXPECT_TRUE(sewing || runningLayer<LevelScreen>() != nullptr);
    // One-shot effects may still be ringing out, but a looping one would belong to the workshop
    // and never stop by itself.
    if (!sewing) {
        for (const auto& effect : AudioEngine::shared().playingEffects())
            EXPECT_FALSE(effect.loop) << effect.file;
    }
}

// Caught within the back key's first 1.3 s (a replay pressed at once): the
// ending's clean sweep of the schedules leaves the back key's switch-on be.
TEST_F(SewingPlayTest, AnEarlyEndingStillLetsTheBackKeyOnInTime) {
    enterSewing();
    runTo(kStart + 0.05);
    press();
    advanceFrames(1);
    ASSERT_EQ(view->getGameState(), sewingView::kOver);
    // Both times count from the entry, not from the ending: the key must still be off at 1.25 s
    // and on at 1.35 s.
    runTo(1.25);
    EXPECT_FALSE(backKeyOn(view));
    runTo(1.35);
    EXPECT_TRUE(backKeyOn(view));
    backKey();
    advanceFrames(1);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
}

TEST_F(SewingPlayTest, EveryEndingOffersTheReplayOnceItsPopupIsUp) {
    struct Case {
        Result result;
        std::function<void()> play;
    };
    const Case cases[] = {
        {Result::Caught,
         [&] {
             runTo(2);
             press();
         }},
        {Result::Win,
         [&] {
             untilAway();
             press();
         }},
        {Result::TimeUp, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        restoreInitialGameState();
        enterWithEveryDraw(1);
        c.play();
        const double ended = when([&] { return view->getGameState() == sewingView::kOver; });
        EXPECT_EQ(view->decideResult(), c.result);
        // Not while the poses play: the button is still at scale 0.
        runTo(ended + 1.5);
        tap(kReplay);
        advanceFrames(1);
        EXPECT_EQ(runningLayer<sewingView>(), view);
        // Late enough for the slowest ending, time up, which needs 1 s to the poses and 2.55 s
        // more for its popup.
        runTo(ended + 4.2);
        expectEndingShown(c.result);
        sewingView* old = view;
        tap(kReplay);
        advanceFrames(1);
        sewingView* fresh = runningLayer<sewingView>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(fresh->getGameState(), sewingView::kRunning);
    }
}

}  // namespace
