/*
 * Opens the sewing scene and compares what it builds, and how its first seconds run, with
 * written-out values. Each test calls enterSewing first and then reads the scene through view and
 * w(), moving time on with runTo. The first three tests look at the state right after entry: the
 * node tree, the figures, the bars and the popup texts. The later ones follow the start of the
 * game, with and without the hint, and the idle girl's changes of expression. Timed checks come in
 * pairs, one shortly before a moment and one shortly after, so a shift in either direction shows
 * up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SewingFixture.h"
#include "kestrel/Label.h"
#include "kestrel/Menu.h"
#include "kestrel/UserDefaults.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {

class SewingSceneTest : public SewingFixture {
  protected:
    // The menu's touch flag stands for the whole overlay here: it is off while the hint is up and
    // on as soon as the game runs.
    bool overlayTakesTouches() const {
        return view->getSettingsOverlay()->getMenu()->isTouchEnabled();
    }
    // Keeps the order of the popup's children and skips those that are not labels, so another kind
    // of child does not shift the indexes. Callers rely on this: [0] is the title and [1] the line
    // under it.
    std::vector<Label*> labelsOf(const Node* popup) const {
        std::vector<Label*> labels;
        for (Node* child : popup->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label);
        return labels;
    }
};

TEST_F(SewingSceneTest, BuildsTheWorkshopInOrder) {
    enterSewing();
    const auto& wk = w();
    // One row per node. The popups, the backdrop and the replay button are expected to be visible
    // with scale 0, so their scale, not the visible flag, keeps them off the screen at first.
    struct Expect {
        Node* node;
        const char* picture;  // empty for skeletons, labels and bars
        Point at;
        int z;
        bool visible;
        // Compared with the horizontal scale.
        float scale;
    };
    // The order of the rows is part of the test. Rows that share a z must stand in the order in
    // which the view holds those children, so a new row has to go in its right place among the
    // rows of its z. Rows with different z values may stand in either order.
    const Expect expected[] = {
        {wk.background, "sewing_BG.png", {384, 512}, 0, true, 1},
        {wk.awayFigure, "", {0, 0}, 5, false, 0.5f},
        {wk.chair, "sewing_Chair.png", {537, 365}, 0, true, 1},
        {wk.teacher, "", {503, 241}, 5, true, 0.8f},
        {wk.sewingGirl, "", {503, 241}, 5, false, 0.8f},
        {wk.idleGirl, "", {200, 160}, 5, true, 0.8f},
        {wk.frontHand, "hand_workt2.png", {389, 431}, 50, true, 1},
        {wk.backHand, "hand_back.png", {422, 479}, 0, true, 1},
        {wk.statusBar, "sewing_Status_Bar.png", {579, 970}, 0, true, 1},
        {wk.machineObject, "Machine_Object.png", {446, 378}, 0, true, 1},
        {wk.table, "Table.png", {523, 285}, 6, true, 1},
        {wk.clock, "", {459, 975}, 30, true, 1},
        {wk.sewButton, "sewing_button.png", {65, 177}, 0, true, 1},
        {wk.sewIcon, "sewing_icon.png", {65, 177}, 0, true, 1},
        {wk.sewingIcon, "sewing_icon_2.png", {65, 177}, 0, false, 1},
        {wk.machine, "Machine.png", {514, 490}, 6, true, 1},
        {wk.needle, "machine1.png", {516, 375}, 6, true, 1},
        {wk.machineHand, "Hand.png", {633, 546}, 6, true, 1},
        {wk.topBar, "", {610, 973}, 0, true, 0.87f},
        {wk.machineBubble, "sewing_machin-bubble.png", {637, 548}, 10, false, 1},
        {wk.thinkingBubble1, "sewing_Thinking_Bubble_1.png", {465, 830}, 12, false, 1},
        {wk.thinkingBubble2, "sewing_Thinking_Bubble_2.png", {465, 830}, 12, false, 1},
        {wk.dress, "sewing_dress_1.png", {376, 308}, 10, true, 1},
        {wk.jumpingObject, "Machine_Object.png", {415, 429}, 10, true, 1},
        {wk.caughtPopup, "popup-panel.png", {384, 512}, 50, true, 0},
        {wk.winPopup, "popup-panel.png", {384, 512}, 50, true, 0},
        {wk.timeUpPopup, "popup-panel.png", {384, 512}, 50, true, 0},
        {wk.backdrop, "black-bg.png", {384, 512}, 30, true, 0},
        {wk.effect, "phase_1_1.png", {391, 632}, 1, false, 1},
        {wk.secondEffect, "phase_1_1.png", {391, 732}, 1, false, 1},
        {wk.warningShape, "sewing_Shape.png", {637, 548}, 10, false, 1},
        {wk.replayButton, "replay-button.png", {388, 389}, 100, true, 0},
    };
    // Analytics and the overlay come first; the workshop follows in its order
    // within each z.
    std::vector<Node*> order;
    for (Node* child : view->getChildren()) order.push_back(child);
    // Gives the position among the children, or the number of children when the node is not among
    // them. The parent check in the loop is what reports such a node.
    auto indexOf = [&](Node* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_NE(dynamic_cast<GoogleAnalytics*>(order.front()), nullptr);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expect& e = expected[i];
        // An assertion, as the checks below dereference the node.
        ASSERT_NE(e.node, nullptr) << i;
        SCOPED_TRACE(i);
        EXPECT_EQ(e.node->getParent(), view);
        if (*e.picture) {
            EXPECT_EQ(pictureOf(e.node), e.picture);
        }
        EXPECT_EQ(e.node->getPosition(), e.at);
        EXPECT_EQ(e.node->getZOrder(), e.z);
        EXPECT_EQ(e.node->isVisible(), e.visible);
        EXPECT_FLOAT_EQ(e.node->getScaleX(), e.scale);
        // Compares the row with the earlier rows of its own z. The chair, for example, must come
        // after the background, both at z 0, while the away figure between them, at z 5, is passed
        // over.
        for (std::size_t j = 0; j < i; ++j)
            if (expected[j].node->getZOrder() == e.z) {
                EXPECT_LT(indexOf(expected[j].node), indexOf(e.node)) << j;
            }
    }
    // The loop looked at the horizontal scale, so the vertical one needs its own check.
    EXPECT_FLOAT_EQ(wk.replayButton->getScaleY(), 0);
    EXPECT_TRUE(wk.thinkingBubble1->isFlipX());
    EXPECT_TRUE(wk.thinkingBubble2->isFlipX());
    EXPECT_EQ(view->getAnchorPoint(), Point(0.5f, 1.0f));
    EXPECT_EQ(view->getSettingsOverlay()->getZOrder(), sewingView::kSettingsZ);
    // The global and the view must point to the same overlay.
    EXPECT_EQ(setting_pane, view->getSettingsOverlay());
    EXPECT_EQ(view->getHint(), nullptr);
    EXPECT_EQ(hostCount("mainScreenFalse"), 1);
}

TEST_F(SewingSceneTest, FiguresBarsAndLabelsAreSetUp) {
    enterSewing();
    const auto& wk = w();
    struct Figure {
        SkeletonAnimation* figure;
        const char* animation;
        float timeScale;
    };
    // The names have to match each skeleton's own spelling: the idle girl's loop is "Ideal", the
    // away figure's "idal". The teacher sews at half the speed of the girl who takes her place.
    for (const Figure& f : {Figure{wk.teacher, "Sew", 0.5f}, Figure{wk.sewingGirl, "Sew", 1},
                            Figure{wk.idleGirl, "Ideal", 1}, Figure{wk.awayFigure, "idal", 1}}) {
        EXPECT_TRUE(f.figure->isLoaded()) << f.animation;
        EXPECT_EQ(f.figure->currentAnimationName(0), f.animation);
        EXPECT_TRUE(f.figure->isCurrentLooping(0));
        EXPECT_FLOAT_EQ(f.figure->getTimeScale(), f.timeScale);
    }

    EXPECT_EQ(wk.topBar->getMidpoint(), Point(0, 0));
    // The two bars change along different axes: this one along x, the fill on the dress along y.
    EXPECT_EQ(wk.topBar->getBarChangeRate(), Point(1, 0));
    // The scene table expects 0.87 across, so the bar is narrowed in width and keeps its height.
    EXPECT_FLOAT_EQ(wk.topBar->getScaleY(), 1);
    EXPECT_EQ(pictureOf(wk.topBar->getSprite()), "loding.png");
    EXPECT_FLOAT_EQ(wk.topBar->getPercentage(), 0);
    // The fill is a child of the dress, so its position counts from the dress and it moves along
    // when the dress swings.
    ASSERT_EQ(wk.dressFill->getParent(), wk.dress);
    EXPECT_EQ(wk.dressFill->getPosition(), Point(100, 120));
    EXPECT_EQ(wk.dressFill->getZOrder(), 10);
    EXPECT_EQ(wk.dressFill->getMidpoint(), Point(0, 1));
    EXPECT_EQ(wk.dressFill->getBarChangeRate(), Point(0, 1));
    EXPECT_EQ(pictureOf(wk.dressFill->getSprite()), "sewing_dress_2.png");
    EXPECT_FLOAT_EQ(wk.dressFill->getPercentage(), 0);

    EXPECT_EQ(wk.clock->getString(), "60");
    EXPECT_EQ(wk.clock->getFontName(), "rial Rounded MT Bold");
    EXPECT_FLOAT_EQ(wk.clock->getFontSize(), 40);
    // The font name tells what was asked for; this tells that the font was found and no substitute
    // was used.
    EXPECT_FALSE(wk.clock->getMetrics().usedFallback);

    struct Popup {
        Sprite* panel;
        const char* title;
        float titleSize;
        const char* line;
    };
    for (const Popup& p : {Popup{wk.caughtPopup, "Oh no!", 70, "You've been cauht!"},
                           Popup{wk.winPopup, "Well done!", 50, "The outfit is ruined!"},
                           Popup{wk.timeUpPopup, "Oh no!", 80, "Time's up!"}}) {
        const auto labels = labelsOf(p.panel);
        // Both indexes are used below, so the test stops here if a label is missing.
        ASSERT_EQ(labels.size(), 2u) << p.line;
        const Size size = p.panel->getContentSize();
        EXPECT_EQ(labels[0]->getString(), p.title);
        EXPECT_FLOAT_EQ(labels[0]->getFontSize(), p.titleSize);
        EXPECT_EQ(labels[0]->getPosition(), Point(size.width / 2, size.height / 2 + 50));
        EXPECT_EQ(labels[1]->getString(), p.line);
        EXPECT_FLOAT_EQ(labels[1]->getFontSize(), 30);
        EXPECT_EQ(labels[1]->getPosition(), Point(size.width / 2, size.height / 2 - 20));
        for (Label* label : labels) {
            EXPECT_EQ(label->getFontName(), "GROBOLD");
            EXPECT_FALSE(label->getMetrics().usedFallback);
            EXPECT_EQ(label->getColor(), Color3(255, 255, 255));
        }
    }
}

TEST_F(SewingSceneTest, PopupTextsComeInThePlayersLanguage) {
    // Both values are stored before the scene is entered, so they are in place when the popups get
    // their texts.
    UserDefaults::shared().setBool("IsLocalAppLanguage", true);
    UserDefaults::shared().setInt("MyMultiLanguageID", 2);  // German
    enterSewing();
    EXPECT_EQ(labelsOf(w().caughtPopup)[0]->getString(), "Oh nein!");
    EXPECT_EQ(labelsOf(w().caughtPopup)[1]->getString(), "Du wurdest erwischt!");
    EXPECT_EQ(labelsOf(w().winPopup)[0]->getString(), "Gut gemacht!");
}

TEST_F(SewingSceneTest, WithoutTheHintTheGameStartsAfterAFifthOfASecond) {
    enterSewing();
    // The state is already running on entry; the timers and the swings are what wait for kStart.
    EXPECT_EQ(view->getGameState(), sewingView::kRunning);
    EXPECT_TRUE(overlayTakesTouches());
    runTo(kStart - 0.05);
    EXPECT_FALSE(scheduled(timerSelector(&sewingView::level_fail_and_level_complet)));
    runTo(kStart + 0.02);
    EXPECT_TRUE(scheduled(timerSelector(&sewingView::level_fail_and_level_complet)));
    EXPECT_TRUE(scheduled(timerSelector(&sewingView::machine_animatioin)));
    // Exactly one action each: two would mean that a swing had been started twice.
    EXPECT_EQ(actionsOf(w().backHand).size(), 1u);
    EXPECT_EQ(actionsOf(w().frontHand).size(), 1u);
    EXPECT_EQ(actionsOf(w().dress).size(), 1u);

    // Drops the sounds played so far, so the count below covers the time from here on.
    AudioEngine::shared().clearEvents();
    // One second after the start the welcome sound is due and the swings are at their far ends:
    // the dress has gone from 308 to 320, the back hand from 422 to 418 and the front hand from
    // 389 to 383.
    runTo(kStart + 1.05);
    EXPECT_EQ(count(effectsPlayed(), "time to make a new dress.mp3"), 1);
    // The swings go between their two places, a second each way.
    EXPECT_NEAR(w().dress->getPositionY(), 320, 1);
    EXPECT_NEAR(w().backHand->getPositionX(), 418, 0.5);
    EXPECT_NEAR(w().frontHand->getPositionX(), 383, 0.5);
    runTo(kStart + 2.05);
    EXPECT_NEAR(w().dress->getPositionY(), 308, 1);
    EXPECT_NEAR(w().backHand->getPositionX(), 422, 0.5);
    EXPECT_NEAR(w().frontHand->getPositionX(), 389, 0.5);

    // The clock shows 60 until its first tick 2.5 s after the start.
    runTo(kStart + 2.45);
    EXPECT_EQ(w().clock->getString(), "60");
    runTo(kStart + 2.55);
    EXPECT_EQ(w().clock->getString(), "59");
}

TEST_F(SewingSceneTest, TheHintWaitsForItsCloseButton) {
    enterSewing(true);
    ASSERT_NE(view->getHint(), nullptr);
    EXPECT_EQ(pictureOf(view->getHint()), "HINT.png");
    EXPECT_EQ(view->getHint()->getPosition(), Point(384, 512));
    EXPECT_EQ(view->getHint()->getZOrder(), sewingView::kHintZ);
    EXPECT_EQ(pictureOf(view->getHintClose()), "PopUp_Close.png");
    EXPECT_EQ(view->getHintClose()->getPosition(), Point(718, 971));
    EXPECT_FLOAT_EQ(view->getHintClose()->getScaleY(), 0.9f);
    // While the hint is up the game has not begun and the overlay takes no touches; both change
    // together when it closes.
    EXPECT_FALSE(overlayTakesTouches());
    EXPECT_EQ(view->getGameState(), sewingView::kBeforeStart);

    // Touches elsewhere, the sew button among them, do nothing.
    runTo(2);
    tap(kAway);
    press();
    release();
    tap(Point(60, 960));  // the overlay's gear
    advanceFrames(2);
    // The value stays 1 while the hint is open and becomes 2 when it closes.
    EXPECT_EQ(phase4_hint, 1);
    EXPECT_FALSE(view->isPlayerSewing());
    EXPECT_FALSE(view->getSettingsOverlay()->isOpen());
    EXPECT_FALSE(scheduled(timerSelector(&sewingView::level_fail_and_level_complet)));

    AudioEngine::shared().clearEvents();
    tap(kHintClose);
    // The times below count from the tap. State, overlay and sound change at once, while the
    // timers start half a second later, when the hint has shrunk away.
    const double closedAt = now();
    EXPECT_EQ(phase4_hint, 2);
    EXPECT_EQ(view->getGameState(), sewingView::kRunning);
    EXPECT_TRUE(overlayTakesTouches());
    // Comparing the whole list also rules out a second sound.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Other button.mp3"});
    runTo(closedAt + 0.45);
    EXPECT_FALSE(scheduled(timerSelector(&sewingView::level_fail_and_level_complet)));
    EXPECT_GT(view->getHint()->getScale(), 0);
    runTo(closedAt + 0.52);
    EXPECT_FLOAT_EQ(view->getHint()->getScale(), 0);
    EXPECT_FLOAT_EQ(view->getHintClose()->getScale(), 0);
    EXPECT_TRUE(scheduled(timerSelector(&sewingView::level_fail_and_level_complet)));
    // Closed, the back key leaves as usual.
    backKey();
    advanceFrames(1);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
}

TEST_F(SewingSceneTest, TheBackKeyClosesTheHintOnceItAnswers) {
    enterSewing(true);
    // The key starts to answer between 1.25 and 1.35 s: the first press leaves the hint open, the
    // second closes it.
    runTo(1.25);
    backKey();
    advanceFrames(1);
    EXPECT_EQ(phase4_hint, 1);
    EXPECT_EQ(runningLayer<sewingView>(), view);

    runTo(1.35);
    AudioEngine::shared().clearEvents();
    backKey();
    const double closedAt = now();
    advanceFrames(1);
    // The press that closes the hint must not leave the workshop as well, so the scene is
    // unchanged and no fade is running.
    EXPECT_EQ(runningLayer<sewingView>(), view);
    EXPECT_EQ(runningFade(), nullptr);
    EXPECT_EQ(phase4_hint, 2);
    EXPECT_TRUE(overlayTakesTouches());
    // The key closes the hint without the sound that the close button makes.
    EXPECT_TRUE(effectsPlayed().empty());
    // Closing switches the view's back key off for a second. It is still off at 0.95 s and on
    // again at 1.05 s, so the game's timers, due at 0.5 s, start before it returns.
    EXPECT_FALSE(backKeyOn(view));
    runTo(closedAt + 0.55);
    EXPECT_TRUE(scheduled(timerSelector(&sewingView::level_fail_and_level_complet)));
    runTo(closedAt + 0.95);
    EXPECT_FALSE(backKeyOn(view));
    runTo(closedAt + 1.05);
    EXPECT_TRUE(backKeyOn(view));
    backKey();
    advanceFrames(1);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
}

TEST_F(SewingSceneTest, TheIdleGirlChangesHerLookEveryFourSecondsPopupOrNot) {
    // The hint stays open for the whole test, which shows that the idle girl does not wait for the
    // game. The two scripted draws decide her looks at 3 s and 7 s.
    enterSewing(true, {7, 12});
    runTo(2.95);
    EXPECT_EQ(queueOf(w().idleGirl), std::vector<std::string>{"Ideal"});
    // "Ideal" has played its length by now, so the expression follows at once.
    runTo(3.02);
    EXPECT_EQ(queueOf(w().idleGirl),
              (std::vector<std::string>{"Eye_Animation_Fold_Hand_EB", "Ideal_Happy"}));
    // The drawn expression plays once; the "Ideal_Happy" queued behind it loops until the next
    // draw.
    EXPECT_FALSE(w().idleGirl->isCurrentLooping(0));
    EXPECT_TRUE(w().idleGirl->queuedAnimations(0).front().loop);
    // Half a second later the teacher's "Sew" starts again.
    runTo(3.45);
    // The animation is called "Sew" before and after the restart, so the name cannot show it. The
    // track time can: it is above 1 here and close to 0 just after 3.5 s.
    EXPECT_GT(w().teacher->currentTrackTime(0), 1.0f);
    runTo(3.52);
    EXPECT_EQ(w().teacher->currentAnimationName(0), "Sew");
    EXPECT_TRUE(w().teacher->isCurrentLooping(0));
    EXPECT_LT(w().teacher->currentTrackTime(0), 0.1f);
    // The second draw, 12, is plain "Ideal".
    runTo(7.02);
    EXPECT_EQ(queueOf(w().idleGirl), (std::vector<std::string>{"Ideal", "Ideal_Happy"}));
}

TEST_F(SewingSceneTest, EveryExpressionNameIsInTheSkeleton) {
    enterSewing();
    // Runs through every draw from 0 to kExpressionCount - 1, so a name that the skeleton lacks is
    // found here and not by chance during play.
    for (int draw = 0; draw < sewingView::kExpressionCount; ++draw) {
        const std::string name = sewingView::expressionName(draw);
        EXPECT_TRUE(w().idleGirl->hasAnimation(name)) << name;
        // Over before the next draw, 4 s later.
        EXPECT_LE(w().idleGirl->animationDuration(name), 3.5f) << name;
    }
    // Animations are looked up by name at run time, so a misspelt one would not stop the build.
    for (const char* name : {"Sew", "Sew_EB", "Ideal_Sad", "Ideal_Sad_EB"})
        EXPECT_TRUE(w().sewingGirl->hasAnimation(name)) << name;
    EXPECT_LE(w().sewingGirl->animationDuration("Sew_EB"), 0.8f);
    for (const char* name : {"Sew", "Sew_EB", "Thinking", "Thinking_EB", "Ideal_Angry",
                             "Ideal_Angry_EB", "Ideal_Happy", "Ideal_Happy_EB"})
        EXPECT_TRUE(w().teacher->hasAnimation(name)) << name;
    for (const char* name : {"idal", "Cloth_1", "Measurement_1"})
        EXPECT_TRUE(w().awayFigure->hasAnimation(name)) << name;
}

}  // namespace
