/*
 * Follows the teacher's cycle through its timeline: she sews, thinks, goes away, is announced by a
 * warning and returns. The tests script the random draws passed to enterSewing, wait for the first
 * cycle and measure later moments from it. The first draw fixes the cycle length N as draw + 5,
 * and N in turn decides whether she cuts cloth or takes measurements while away. One test walks
 * the whole cycle for each N from 5 to 10; the others look closely at the cloth pieces, the
 * measuring, the machine and the effects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SewingFixture.h"
#include "kestrel/Animate.h"
#include "kestrel/MoveActions.h"

using namespace kestrel;

namespace {

// Conditions are sampled frame by frame, so measured moments may be off by a little; the tests
// allow two frames, about 0.033 s.
constexpr double kFrame = 1.0 / 60;

class TeacherCycleTest : public SewingFixture {
  protected:
    // The moment of the first cycle: work_in_rend is scheduled from then on.
    double firstCycle() {
        // Returns at once if the timer is already scheduled. To catch a later cycle, the timer
        // must first be seen unscheduled, as the timeline test does before its second call.
        return when([&] { return scheduled(timerSelector(&sewingView::work_in_rend)); });
    }
    // Finds the pieces by the start of their picture's name, in child order, so back() is the one
    // sent last.
    std::vector<Sprite*> clothPieces() const {
        std::vector<Sprite*> pieces;
        for (Node* child : view->getChildren()) {
            const std::string picture = pictureOf(child);
            if (picture.rfind("phase_4_", 0) == 0) pieces.push_back(static_cast<Sprite*>(child));
        }
        return pieces;
    }
    // Looks for the kind anywhere in the action's description, not for an exact match.
    static bool runsA(const std::vector<const Action*>& actions, const char* kind) {
        for (const Action* a : actions)
            if (a->describe().find(kind) != std::string::npos) return true;
        return false;
    }
};

// The whole cycle for every N, with the first draw scripted.
TEST_F(TeacherCycleTest, TheCycleRunsItsTimelineForEveryLength) {
    for (int n = 5; n <= 10; ++n) {
        SCOPED_TRACE(n);
        // The loop plays six games in one test, so each begins from the initial state, not from
        // what the last one left.
        restoreInitialGameState();
        // The draw is N - 5: 0 gives a cycle of 5 s and 5 one of 10 s.
        enterSewing(false, {uint32_t(n - 5)});
        const auto& wk = w();
        // Lengths 5 and 6 mean cutting cloth, 7 to 10 measuring. The bubble, the place, the
        // animation and the timer below all follow from this.
        const bool cloth = n <= 6;
        Sprite* bubble = cloth ? wk.thinkingBubble2 : wk.thinkingBubble1;
        Sprite* otherBubble = cloth ? wk.thinkingBubble1 : wk.thinkingBubble2;

        const double t0 = firstCycle();
        EXPECT_NEAR(t0, kFirstCycle, 2 * kFrame);
        EXPECT_EQ(view->getCycleLength(), n);

        AudioEngine::shared().clearEvents();
        const double thinking = when([&] { return bubble->isVisible(); });
        // She thinks for the last 5 s before leaving. With N = 5 that begins with the cycle
        // itself, with N = 10 five seconds into it.
        EXPECT_NEAR(thinking - t0, n - 5, 2 * kFrame);
        EXPECT_TRUE(view->isTeacherPresent());
        EXPECT_FALSE(otherBubble->isVisible());
        // The machine stops as soon as she thinks, although she still counts as present until she
        // leaves.
        EXPECT_FALSE(scheduled(timerSelector(&sewingView::machine_animatioin)));
        EXPECT_FALSE(wk.machineHand->isVisible());
        EXPECT_FALSE(wk.frontHand->isVisible());
        EXPECT_FALSE(wk.backHand->isVisible());
        EXPECT_EQ(actionsOf(wk.dress).size(), 0u);
        const auto thinkingQueue = queueOf(wk.teacher);
        // Searched for, not compared with the whole queue, since other animations may stand beside
        // it.
        EXPECT_NE(std::find(thinkingQueue.begin(), thinkingQueue.end(),
                            cloth ? "Thinking_EB" : "Thinking"),
                  thinkingQueue.end());

        const double left = when([&] { return !view->isTeacherPresent(); });
        EXPECT_NEAR(left - t0, n, 2 * kFrame);
        EXPECT_FALSE(wk.teacher->isVisible());
        EXPECT_FALSE(bubble->isVisible());
        EXPECT_TRUE(wk.awayFigure->isVisible());
        EXPECT_EQ(wk.awayFigure->getPosition(), cloth ? Point(78, 399) : Point(401, 484));
        EXPECT_FLOAT_EQ(wk.awayFigure->getScale(), cloth ? 0.7f : 0.5f);
        const auto awayQueue = queueOf(wk.awayFigure);
        EXPECT_EQ(awayQueue.back(), cloth ? "Cloth_1" : "Measurement_1");
        EXPECT_TRUE(wk.effect->isVisible());
        EXPECT_EQ(wk.effect->getPosition(), cloth ? Point(91, 731) : Point(405, 736));
        EXPECT_TRUE(runsA(actionsOf(wk.effect), "Animate"));
        EXPECT_EQ(count(effectsPlayed(), "LET ME TRY TO LEARN STITCHING WHILE SHE IS AWAY.mp3"), 1);
        // Exactly one of the two timers runs, the one for her present task.
        EXPECT_EQ(scheduled(timerSelector(&sewingView::move_dress)), cloth);
        EXPECT_EQ(scheduled(timerSelector(&sewingView::move_to_measurement_girl)), !cloth);

        const double warned = when([&] { return wk.warningShape->isVisible(); });
        // The warning comes 2 s before her return. For N = 5 she leaves at t0 + 5, the warning
        // shows at t0 + 8 and she is back at t0 + 10.
        EXPECT_NEAR(warned - left, n - 2, 2 * kFrame);
        EXPECT_EQ(wk.warningShape->getPosition(), cloth ? Point(48, 899) : Point(371, 884));
        EXPECT_FALSE(wk.warningShape->isFlipX());
        EXPECT_EQ(count(effectsPlayed(), "need to have stitches .mp3"), 1);
        EXPECT_FALSE(view->isTeacherPresent());

        const double back = when([&] { return view->isTeacherPresent(); });
        EXPECT_NEAR(back - left, n, 2 * kFrame);
        EXPECT_TRUE(wk.teacher->isVisible());
        EXPECT_FALSE(wk.awayFigure->isVisible());
        EXPECT_FALSE(wk.warningShape->isVisible());
        EXPECT_FALSE(wk.effect->isVisible());
        // Her return undoes the whole absence: the machine and the hands are back, and the timers
        // of both tasks and of the effect are gone.
        EXPECT_TRUE(scheduled(timerSelector(&sewingView::machine_animatioin)));
        EXPECT_FALSE(scheduled(timerSelector(&sewingView::move_dress)));
        EXPECT_FALSE(scheduled(timerSelector(&sewingView::move_to_measurement_girl)));
        EXPECT_FALSE(scheduled(timerSelector(&sewingView::animtion_partical)));
        EXPECT_TRUE(wk.machineHand->isVisible());
        EXPECT_TRUE(wk.frontHand->isVisible());
        EXPECT_TRUE(wk.backHand->isVisible());

        // The cloth under the needle swings again from 0.1 s on, and the next
        // cycle begins 2 s after her return.
        runTo(back + 0.15);
        EXPECT_EQ(actionsOf(wk.dress).size(), 1u);
        // Without this, firstCycle could return at once on a timer left from the cycle before.
        EXPECT_FALSE(scheduled(timerSelector(&sewingView::work_in_rend)));
        const double next = firstCycle();
        EXPECT_NEAR(next - back, 2, 2 * kFrame);
        // Still playing: the clock has not run out yet.
        EXPECT_EQ(view->getGameState(), sewingView::kRunning);
    }
}

TEST_F(TeacherCycleTest, CuttingClothSendsAPieceEverySecondAndHidesOnlyTheLast) {
    enterSewing(false, {0});  // N = 5
    const double t0 = firstCycle();
    runTo(t0 + 5 + 0.02);
    // Leaving sends no piece yet; the first follows a second later.
    EXPECT_TRUE(clothPieces().empty());
    runTo(t0 + 5 + 1.02);
    ASSERT_EQ(clothPieces().size(), 1u);
    // The pointer is used until the end of the flight, which works because pieces stay children of
    // the view after they are parked.
    Sprite* first = clothPieces().front();
    EXPECT_EQ(first->getPosition(), Point(112, 590));
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.5f);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(first->getZOrder(), 0);
    const std::string picture = pictureOf(first);
    // The picture is one of eight, and the test accepts whichever was drawn.
    EXPECT_TRUE(std::set<std::string>({"phase_4_1_.png", "phase_4_2_.png", "phase_4_3_.png",
                                       "phase_4_4_.png", "phase_4_5_.png", "phase_4_6_.png",
                                       "phase_4_7_.png", "phase_4_8_.png"})
                    .count(picture))
        << picture;
    // Half a second still, then on its way to the table; parked after 2.5 s.
    runTo(t0 + 5 + 1.45);
    EXPECT_EQ(first->getPosition(), Point(112, 590));
    runTo(t0 + 5 + 2.5);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_GT(first->getPositionX(), 112);
    // The piece appeared 1 s after she left and takes 2.5 s, so it is parked by 3.5 s.
    runTo(t0 + 5 + 3.55);
    EXPECT_EQ(first->getPosition(), Point(196191, 590));

    // Back after 5 s: the last piece is hidden, the others stay parked.
    runTo(t0 + 10 + 0.05);
    EXPECT_TRUE(view->isTeacherPresent());
    const auto pieces = clothPieces();
    // Pieces go out at 1, 2, 3 and 4 s. The fifth falls on the moment of her return, so it may or
    // may not be sent.
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_LE(pieces.size(), 5u);
    EXPECT_EQ(w().lastMovingDress, pieces.back());
    EXPECT_FALSE(pieces.back()->isVisible());
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_TRUE(pieces[i]->isVisible());
    // The next cycle starts at t0 + 12 and lasts at least 5 s before she leaves, so no new piece
    // can appear by now. The hidden piece finishes its flight too.
    runTo(t0 + 16);
    EXPECT_EQ(clothPieces().size(), pieces.size());
    for (Sprite* piece : clothPieces()) EXPECT_EQ(piece->getPosition(), Point(196191, 590));
}

TEST_F(TeacherCycleTest, MeasuringJumpsBetweenTwoPlacesAndTheWarningTurnsWithHer) {
    // N = 10, then draws that alternate odd and even.
    std::deque<uint32_t> draws{5};
    // Alternating draws make sure that both places come up during one absence.
    for (int i = 0; i < 40; ++i) draws.push_back(uint32_t(i));
    enterSewing(false, draws);
    const double t0 = firstCycle();
    runTo(t0 + 10 + 0.02);
    ASSERT_FALSE(view->isTeacherPresent());
    std::set<float> places;
    // Checks each frame of the absence, so a place in between or a warning facing the wrong way
    // for even one frame is caught.
    while (!view->isTeacherPresent()) {
        const Point at = w().awayFigure->getPosition();
        EXPECT_EQ(at.y, 484);
        EXPECT_TRUE(at.x == 401 || at.x == 455) << at.x;
        if (w().warningShape->isVisible()) {
            EXPECT_EQ(w().warningShape->isFlipX(), at.x == 455);
        }
        places.insert(at.x);
        advanceFrames(1);
    }
    EXPECT_EQ(places.size(), 2u);
}

TEST_F(TeacherCycleTest, TheMachineBeatsFiveTimesASecond) {
    enterSewing(false, {5});
    runTo(kStart + 0.1);
    AudioEngine::shared().clearEvents();
    runTo(kStart + 1.1);
    // The window begins 0.1 s after the start to keep its ends clear of the beats, which fall at
    // 0.2, 0.4, 0.6, 0.8 and 1.0 s.
    EXPECT_EQ(count(effectsPlayed(), "sewing machine tap.mp3"), 5);
    EXPECT_TRUE(runsA(actionsOf(w().needle), "Animate"));
    EXPECT_TRUE(runsA(actionsOf(w().jumpingObject), "JumpBy"));
    EXPECT_TRUE(runsA(actionsOf(w().machineHand), "JumpBy"));
    // Jumps by nothing: the parts land where they stood once the machine stops.
    const double t0 = firstCycle();
    // With N = 10 she starts to think at t0 + 5; half a second later the last jumps have ended.
    runTo(t0 + 5 + 0.5);
    EXPECT_NEAR(w().jumpingObject->getPositionX(), 415, 0.01);
    EXPECT_NEAR(w().jumpingObject->getPositionY(), 429, 0.01);
    EXPECT_NEAR(w().machineHand->getPositionY(), 546, 0.01);
    EXPECT_TRUE(actionsOf(w().needle).empty());
    AudioEngine::shared().clearEvents();
    // She leaves at t0 + 10, so this silence falls while she is still present and thinking.
    runTo(t0 + 8);
    EXPECT_EQ(count(effectsPlayed(), "sewing machine tap.mp3"), 0);
}

TEST_F(TeacherCycleTest, TheEffectRepeatsEveryTwoSecondsWhileSheIsAway) {
    enterSewing(false, {5});  // N = 10
    const double t0 = firstCycle();
    runTo(t0 + 10 + 0.02);
    EXPECT_TRUE(w().effect->isVisible());
    runTo(t0 + 10 + 0.5);
    // One run of the effect is over within half a second; the node stays visible and waits without
    // an action.
    EXPECT_TRUE(actionsOf(w().effect).empty());
    runTo(t0 + 10 + 2.05);
    EXPECT_TRUE(runsA(actionsOf(w().effect), "Animate"));
    // The second effect and the machine bubble are placed but never shown.
    EXPECT_EQ(w().secondEffect->getPosition(), Point(514, 700));
    EXPECT_FALSE(w().secondEffect->isVisible());
    // The warning is due at 10 + 8 = 18 s, and the machine bubble is placed by then.
    runTo(t0 + 18 + 0.05);
    EXPECT_EQ(w().machineBubble->getPosition(), Point(401, 884));
    EXPECT_FALSE(w().machineBubble->isVisible());
    // One pulse on the warning, however many warnings there were.
    EXPECT_EQ(actionsOf(w().warningShape).size(), 1u);
}

}  // namespace
