/*
 * Drives the hidden object scene on a controlled clock and checks what is built on entry, how the
 * icons rise, when touch and the back key begin to work, and how the girl's eyes and eyelid move.
 * The tests enter with chosen random draws, advance time and then read nodes, log lines and audio
 * records. Times add up from the entry, so changing one advance shifts the later checks in that
 * test. Many checks come in pairs, just before and just after an event, to pin its moment. Tests
 * that enter more than once call restart() in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HiddenObjFixture.h"
#include "kestrel/Animate.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;
using namespace hiddenobj;
using Kind = AudioEngine::Event::Kind;

namespace {

class HiddenObjSceneTest : public HiddenObjFixture {};

TEST_F(HiddenObjSceneTest, BuildsTheRoomThePanelAndTheGirlInOrder) {
    // Starts from a value other than the expected 6, so the check below passes only if entering
    // the scene writes it.
    RunningPhase = 2;
    enterWith(kFirstSet);
    EXPECT_EQ(RunningPhase, 6);
    EXPECT_TRUE(
        log().contains("Analytics hit VelvetineHiddenObject not sent: no analytics host is set"));
    // The whole list is compared, so an extra host call or a swapped order fails as well as an
    // absent one.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));

    const auto& children = game->getChildren();
    // Analytics, room, two panels, 15 icons, 15 objects, girl, sparkle; then by z.
    ASSERT_EQ(children.size(), 40u);
    EXPECT_NE(dynamic_cast<GoogleAnalytics*>(children[0]), nullptr);
    EXPECT_EQ(children[1], game->getBackground());
    EXPECT_EQ(children[2], game->getPanel());
    EXPECT_EQ(children[3], game->getFlippedPanel());
    // With k from 1 to 15 the icons take indices 4 to 18 and the objects 19 to 33, which puts the
    // girl at 34. A node added earlier in the build shifts every index from there on.
    for (int k = 1; k <= kObjectCount; ++k) {
        EXPECT_EQ(children[3 + k], game->getIcon(k)) << k;
        EXPECT_EQ(children[18 + k], game->getObject(k)) << k;
    }
    EXPECT_EQ(children[34], game->getGirl());
    EXPECT_EQ(children[35], game->getSparkle());
    EXPECT_EQ(children[36], game->getChandelier());
    EXPECT_EQ(children[37], game->getWrongSign());
    EXPECT_EQ(children[38], game->getRightSign());
    EXPECT_EQ(children[39], game->getSettingsOverlay());
    // The z order decides the tail of the list: the chandelier's 10 sorts it before the wrong
    // sign's 11, whatever order they were added in.
    EXPECT_EQ(game->getChandelier()->getZOrder(), 10);
    EXPECT_EQ(game->getWrongSign()->getZOrder(), 11);
    EXPECT_EQ(game->getSettingsOverlay()->getZOrder(), HiddenObj::kSettingsZ);

    EXPECT_EQ(pictureOf(game->getBackground()), "hidden_bkgrd.png");
    EXPECT_EQ(game->getBackground()->getPosition(), Point(384, 512));
    EXPECT_EQ(pictureOf(game->getPanel()), "hidden_pannel.png");
    EXPECT_EQ(game->getPanel()->getPosition(), Point(381, 170));
    EXPECT_FALSE(game->getPanel()->isFlipY());
    EXPECT_EQ(pictureOf(game->getFlippedPanel()), "hidden_pannel.png");
    // The mirrored copy is centred below the window's bottom edge at y 0, while the upright panel
    // is centred at y 170.
    EXPECT_EQ(game->getFlippedPanel()->getPosition(), Point(382, -48));
    EXPECT_TRUE(game->getFlippedPanel()->isFlipY());

    for (int k = 1; k <= kObjectCount; ++k) {
        const std::string picture = "hidden_object" + std::to_string(k) + ".png";
        Sprite* o = game->getObject(k);
        EXPECT_EQ(pictureOf(o), picture);
        // The other tests tap at roomPoint(k), so this check also ties the places they touch to
        // the places where the objects really stand.
        EXPECT_EQ(o->getPosition(), roomPoint(k)) << k;
        EXPECT_FLOAT_EQ(o->getScale(), k == 9 ? 0.6f : 0.8f) << k;
        // All 15 objects start findable, even those outside the drawn set. What keeps those from
        // being found is that their icons never show, not this flag.
        EXPECT_TRUE(game->isFindable(k));
        Sprite* icon = game->getIcon(k);
        EXPECT_EQ(pictureOf(icon), picture);
        // Icons 3 and 4 are drawn at 0.9, icons 11 and 14 at 0.8 and the rest at 0.7. These differ
        // from the room scales above: object 9 is 0.6 in the room but its icon is 0.7.
        const float iconScale = k == 3 || k == 4 ? 0.9f : k == 11 || k == 14 ? 0.8f : 0.7f;
        EXPECT_FLOAT_EQ(icon->getScale(), iconScale) << k;
    }

    EXPECT_EQ(pictureOf(game->getSparkle()), "");
    EXPECT_EQ(game->getSparkle()->descriptionFile(), "hiddenobj.plist");
    EXPECT_FALSE(game->getSparkle()->isActive());
    EXPECT_EQ(game->getChandelier()->descriptionFile(), "shineOnChandelier.plist");
    EXPECT_EQ(game->getChandelier()->getPosition(), Point(205, 695));
    EXPECT_TRUE(game->getChandelier()->isActive());
    // Both signs are parked far outside the 768 by 1024 window. The wrong sign is fully opaque
    // from the start, so only this position keeps it out of sight until a wrong tap moves it.
    for (Sprite* sign : {game->getWrongSign(), game->getRightSign()})
        EXPECT_EQ(sign->getPosition(), Point(6456, 5646));
    EXPECT_EQ(pictureOf(game->getWrongSign()), "wrong.png");
    EXPECT_EQ(pictureOf(game->getRightSign()), "right-sign.png");
    EXPECT_EQ(game->getRightSign()->getOpacity(), 0);
    EXPECT_EQ(game->getWrongSign()->getOpacity(), 255);
}

TEST_F(HiddenObjSceneTest, TheGirlStandsInHerLayerSquashedAboutTheWindowCentre) {
    enterWith(kFirstSet);
    Layer* girl = game->getGirl();
    // Only the height is squashed, so x passes through unchanged in the conversion below.
    EXPECT_FLOAT_EQ(girl->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(girl->getScaleY(), 0.8f);
    // A part at y in the layer shows at 512 + 0.8 (y - 512).
    EXPECT_EQ(girl->convertToWorldSpace(Point(100, 1012)), Point(100, 912));

    // One expected sprite of the girl. The position and z count within the given parent: the lips
    // at {133, 44} are in the face's units, not the window's.
    struct GirlPart {
        Sprite* sprite;
        Node* parent;
        const char* picture;
        Point at;
        float scale;
        int z;
    };
    const GirlPart parts[] = {
        {game->getBackHair(), girl, "Dressup_back_hair_0.png", {398, 620}, 1, 0},
        {game->getBody(), girl, "dressup_character-body.png", {386, 502}, 1, 0},
        {game->getFace(), girl, "dressup_face.png", {406, 844}, 1, 0},
        {game->getFrontHair(), girl, "hiddenobj  frount-side-hair.png", {409, 805}, 1, 0},
        {game->getLips(), game->getFace(), "hidden objt lip normal.png", {133, 44}, 1, 0},
        {game->getLeftEyeWhite(),
         game->getFace(),
         "dressup_eye-white-part.png",
         {85, 106},
         1.2f,
         -1},
        {game->getRightEyeWhite(),
         game->getFace(),
         "dressup_right-side-eye-whirte-part.png",
         {184, 106},
         1.2f,
         -1},
        {game->getRightEyeBall(), game->getFace(), "dressup_eye-ball_0.jpg", {184, 104}, 1, -1},
        {game->getLeftEyeBall(), game->getFace(), "dressup_eye-ball_0.jpg", {83, 103}, 1, -1},
        {game->getEyelid(), game->getFace(), "dressup eyeblink.png", {134, 105}, 1, 0},
        {game->getDress(), game->getBody(), "Cloth.png", {165, 220}, 1, 0},
        {game->getHand(), game->getBody(), "dressup_dressup_hand.png", {248, 323}, 1, 0},
        {game->getShoes(), game->getBody(), "dressup Shoes in use1.png", {174, 32}, 1, 0},
    };
    for (const GirlPart& p : parts) {
        SCOPED_TRACE(p.picture);
        EXPECT_EQ(p.sprite->getParent(), p.parent);
        EXPECT_EQ(pictureOf(p.sprite), p.picture);
        EXPECT_EQ(p.sprite->getPosition(), p.at);
        EXPECT_FLOAT_EQ(p.sprite->getScale(), p.scale);
        EXPECT_EQ(p.sprite->getZOrder(), p.z);
    }
    // Drawing order within the girl and on the face.
    const auto& inGirl = girl->getChildren();
    // Stops the test here if the count is wrong, since the indexing below would otherwise read
    // past the end.
    ASSERT_EQ(inGirl.size(), 4u);
    EXPECT_EQ(inGirl[0], game->getBackHair());
    EXPECT_EQ(inGirl[3], game->getFrontHair());
    const auto& onFace = game->getFace()->getChildren();
    ASSERT_EQ(onFace.size(), 6u);
    // The eye whites and eyeballs have z -1 and so come before the lips and the eyelid at z 0.
    // Equal z leaves the right eyeball ahead of the left one, and the eyelid last, over the eyes
    // it has to cover.
    EXPECT_EQ(onFace[0], game->getLeftEyeWhite());
    EXPECT_EQ(onFace[2], game->getRightEyeBall());
    EXPECT_EQ(onFace[3], game->getLeftEyeBall());
    EXPECT_EQ(onFace[5], game->getEyelid());
}

// Both sets: which icons rise, where every icon waits and where each slot rests.
TEST_F(HiddenObjSceneTest, TheSetDrawPicksTheIconsThatRiseIntoTheirSlots) {
    // One raw draw with the set it must lead to. firstSlotRest is separate because the first
    // slot's resting height depends on the set: 158 when it starts at icon 6, 165 when it starts
    // at icon 1.
    struct Case {
        uint32_t draw;  // the raw draw; the set draw is draw mod 10 + 1
        int setDraw;
        int first;
        float firstSlotRest;
    };
    // Raw 2 gives 2 mod 10 + 1 = 3 and the set from icon 6, while raw 3 gives 4 and the set from
    // icon 1, so the two sit on either side of the switch. 4000000000 does not fit a signed 32-bit
    // int: taken as unsigned it gives 0 + 1 = 1, but a signed remainder would come out negative.
    const Case cases[] = {
        {2, 3, 6, 158}, {3, 4, 1, 165}, {9, 10, 1, 165}, {4000000000u, 1, 6, 158}};
    // These three arrays are indexed by slot, (k - 1) % 5. Icon 8 has index 2, so it waits at
    // (409, -163) and rests at (409, 163).
    const float waitingY[] = {-172, -164, -163, -155, -167};
    const float restY[] = {165, 164, 163, 155, 167};
    const float slotX[] = {88, 242, 409, 563, 691};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setDraw);
        enterWith(c.draw);
        EXPECT_EQ(game->getSetDraw(), c.setDraw);
        EXPECT_EQ(game->getFirstOfSet(), c.first);
        // Five icons fill the panel at the start, so the next one to bring in is the sixth of the
        // set: 11 for the set from 6, 6 for the set from 1.
        EXPECT_EQ(game->getNextIcon(), c.first + 5);
        // Before the first frame every icon waits hidden below its slot.
        for (int k = 1; k <= 15; ++k) {
            EXPECT_FALSE(game->getIcon(k)->isVisible()) << k;
            EXPECT_EQ(game->getIcon(k)->getPosition(),
                      Point(slotX[(k - 1) % 5], waitingY[(k - 1) % 5]))
                << k;
        }
        advanceFrames(1);
        for (int k = 1; k <= 15; ++k)
            EXPECT_EQ(game->getIcon(k)->isVisible(), k >= c.first && k < c.first + 5) << k;
        // Shown at once; they wait 0.5 s and rise for 0.5 s.
        advanceSeconds(0.45);
        // One frame and 0.45 s are still inside the 0.5 s wait, so the icon is visible but has not
        // moved.
        EXPECT_EQ(game->getIcon(c.first)->getPositionY(), waitingY[0]);
        // Brings the total just past 1 s, when the wait and the rise are both over.
        advanceSeconds(0.55);
        for (int s = 0; s < 5; ++s) {
            const float rest = s == 0 ? c.firstSlotRest : restY[s];
            EXPECT_EQ(game->getIcon(c.first + s)->getPosition(), Point(slotX[s], rest)) << s;
        }
        restart();
    }
}

TEST_F(HiddenObjSceneTest, TouchComesOnAt2point9AndTheBackKeyWithTheVoiceAt1point3) {
    enterWith(kFirstSet);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FALSE(backKeyOn(game));
    advanceSeconds(1.2);
    backKey();
    advanceFrames(1);
    EXPECT_EQ(runningLayer<HiddenObj>(), game);
    EXPECT_TRUE(effectsPlayed().empty());

    // 1.2 s, one frame and 0.1 s come to about 1.32 s, just past the 1.3 s mark.
    advanceSeconds(0.1);
    EXPECT_TRUE(backKeyOn(game));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"time to search the hidden objects.mp3"});

    // A tap on a panel object before 2.9 s finds nothing.
    advanceSeconds(1.5);
    // About 2.82 s have gone by. The frame and the 0.1 s that follow bring it to about 2.93 s,
    // past the 2.9 s mark.
    EXPECT_FALSE(game->isTouchEnabled());
    tapObject(1);
    advanceFrames(1);
    EXPECT_EQ(game->getFoundCount(), 0);
    advanceSeconds(0.1);
    EXPECT_TRUE(game->isTouchEnabled());
    tapObject(1);
    EXPECT_EQ(game->getFoundCount(), 1);
}

TEST_F(HiddenObjSceneTest, TheBackKeyFadesToTheChooserOnce) {
    enterWith(kFirstSet);
    advanceSeconds(2.0);
    // Drops the records of the entry, the voice at 1.3 s among them, so the counts below cover
    // only what the back key causes.
    AudioEngine::shared().clearEvents();
    log().clear();
    // Two presses before a frame runs must still give one stop of the effects and one analytics
    // hit.
    backKey();
    backKey();
    advanceFrames(1);
    EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr);
    EXPECT_FALSE(backKeyOn(game));
    EXPECT_EQ(audioEvents(Kind::EffectStopAll).size(), 1u);
    EXPECT_EQ(log().count("Analytics hit VelvetineLevelScreen not sent: no analytics host is set"),
              1);
    // Longer than the 1.5 s fade, so the chooser is now the running layer and no longer just
    // fading in.
    advanceSeconds(1.6);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

TEST_F(HiddenObjSceneTest, TheEyesGlanceAt5sAndAgainEvery5sOnTheHandsQueue) {
    struct Case {
        uint32_t r;
        Point left, right;
    };
    // From their home places, 83 and 184 in x, a draw of 7 sends the eyeballs right to 91 and 193,
    // and a draw of 8 sends them left to 71 and 175.
    const Case cases[] = {{7, {91, 104}, {193, 105}}, {8, {71, 104}, {175, 105}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // The set draw, the blink period, then the glance.
        enterWith(kFirstSet, {0, c.r, c.r});
        Sprite* left = game->getLeftEyeBall();
        Sprite* right = game->getRightEyeBall();
        advanceSeconds(4.9);
        EXPECT_EQ(left->numberOfRunningActions(), 0u);
        // The hand has no action before the first glance, so its queue starts together with that
        // glance and only paces the ones after it.
        EXPECT_EQ(game->getHand()->numberOfRunningActions(), 0u);
        advanceSeconds(0.1);
        EXPECT_EQ(left->numberOfRunningActions(), 1u);
        EXPECT_EQ(game->getHand()->numberOfRunningActions(), 1u);
        // Turn 0.1 s, move 0.2 s, hold 1.5 s.
        advanceSeconds(0.5);
        EXPECT_EQ(left->getPosition(), c.left);
        EXPECT_EQ(right->getPosition(), c.right);
        advanceSeconds(1.7);
        EXPECT_EQ(left->getPosition(), Point(83, 103));
        EXPECT_EQ(right->getPosition(), Point(184, 104));
        EXPECT_EQ(left->numberOfRunningActions(), 0u);
        // The hand's queue brings the next glance 5 s after the first.
        EXPECT_TRUE(timersOf(game).size() > 0);
        // 5.0 + 0.5 + 1.7 + 2.6 is 9.8 s after the entry, and the next advance makes it 10.05 s,
        // so the second glance starts between the two, at 10 s.
        advanceSeconds(2.6);
        EXPECT_EQ(left->numberOfRunningActions(), 0u);
        advanceSeconds(0.25);
        EXPECT_EQ(left->numberOfRunningActions(), 1u);
        restart();
    }
}

TEST_F(HiddenObjSceneTest, ATouchEndsTheGlanceLoopAndItComesBack5sAfterTheFingerLifts) {
    enterWith(kFirstSet, {0, 1, 1, 1});
    Sprite* left = game->getLeftEyeBall();
    Sprite* hand = game->getHand();
    // The glance that began at 5 s is still under way at 5.3 s, so the touch below has to stop it
    // partway.
    advanceSeconds(5.3);
    ASSERT_EQ(left->numberOfRunningActions(), 1u);
    ASSERT_EQ(hand->numberOfRunningActions(), 1u);

    touchDown(Point(384, 100));  // on the panel: neither a find nor wrong
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
    EXPECT_EQ(game->getRightEyeBall()->numberOfRunningActions(), 0u);
    EXPECT_EQ(hand->numberOfRunningActions(), 0u);
    advanceSeconds(8.0);  // held: no glance comes
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
    touchUp(Point(384, 100));
    // The glance was cut off with the eyes away from home, so lifting the finger has to put them
    // back itself.
    EXPECT_EQ(left->getPosition(), Point(83, 103));
    advanceSeconds(4.9);
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
    advanceSeconds(0.15);
    EXPECT_EQ(left->numberOfRunningActions(), 1u);
    EXPECT_EQ(hand->numberOfRunningActions(), 1u);

    // A touch that begins while the glance is pending cancels it.
    advanceSeconds(3.0);
    // The tap ends the loop, and its lift schedules a glance 5 s later. The second finger comes
    // down at once and stays down, so the 6 s that follow would reveal a glance that had not been
    // cancelled.
    tap(Point(384, 100));
    touchDown(Point(384, 100));
    advanceSeconds(6.0);
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
    EXPECT_EQ(hand->numberOfRunningActions(), 0u);
}

// A find turns touch off on the next frame, so a finger still down then is
// never seen lifting: no log line and no glance scheduled by it. The next
// touch that ends brings the glances back.
TEST_F(HiddenObjSceneTest, AFingerHeldOnAFindIsNotSeenLiftingAndTheNextTouchBringsTheGlances) {
    enterAndSettle();
    touchDown(roomPoint(1));
    // Runs the frames in which the find turns touch off, before the finger lifts. Lifting in the
    // same frame as the find would still be seen.
    advanceSeconds(0.1);
    touchUp(roomPoint(1));
    EXPECT_FALSE(log().contains("ccp("));
    advanceSeconds(8.0);
    EXPECT_EQ(game->getLeftEyeBall()->numberOfRunningActions(), 0u);
    // By now touch is back on, and this point on the panel is no find, so the lift is seen and
    // starts the 5 s wait.
    tap(Point(384, 100));
    advanceSeconds(5.05);
    EXPECT_EQ(game->getLeftEyeBall()->numberOfRunningActions(), 1u);
}

TEST_F(HiddenObjSceneTest, TwoFingersLiftedApartNeverRunTwoGlanceLoops) {
    enterAndSettle();
    touchDown(Point(300, 100), 0);
    touchDown(Point(400, 100), 1);
    // Each lift asks for a glance 5 s later. If the second request did not replace the first,
    // loops would start 5 s and 8 s after this lift and both would run on the hand.
    touchUp(Point(300, 100), 0);
    advanceSeconds(3.0);
    touchUp(Point(400, 100), 1);
    advanceSeconds(20.0);
    // At most one, not exactly one, because the moment checked may fall between two glances.
    EXPECT_LE(game->getHand()->numberOfRunningActions(), 1u);
    EXPECT_LE(game->getLeftEyeBall()->numberOfRunningActions(), 1u);
}

TEST_F(HiddenObjSceneTest, TheEyesFollowTheFingerAndComeBackWhenItLifts) {
    enterAndSettle();
    touchDown(Point(384, 542));
    touchMove(Point(484, 542));
    // 100 units of finger movement shift the eyes by 1.5: 83 + 1.5 = 84.5 here. The next point is
    // 100 left of and 200 below the start, which gives 83 - 1.5 = 81.5 and 103 - 3 = 100.
    EXPECT_EQ(game->getLeftEyeBall()->getPosition(), Point(84.5f, 103));
    EXPECT_EQ(game->getRightEyeBall()->getPosition(), Point(185.5f, 104));
    touchMove(Point(284, 342));
    EXPECT_EQ(game->getLeftEyeBall()->getPosition(), Point(81.5f, 100));
    EXPECT_EQ(game->getTouchPoint(), Point(284, 342));
    touchUp(Point(284, 342));
    EXPECT_EQ(game->getLeftEyeBall()->getPosition(), Point(83, 103));
    EXPECT_EQ(game->getRightEyeBall()->getPosition(), Point(184, 104));
    EXPECT_TRUE(log().contains("ccp(POSX*284,POSY*342)"));

    // A cancelled touch puts them back too, without the lifted finger's line.
    log().clear();
    touchDown(Point(384, 542));
    touchMove(Point(584, 542));
    touchCancel(Point(584, 542));
    EXPECT_EQ(game->getLeftEyeBall()->getPosition(), Point(83, 103));
    EXPECT_FALSE(log().contains("ccp(")) << testing::PrintToString(log().lines());
}

TEST_F(HiddenObjSceneTest, TheEyelidBlinksWithOnePeriodForTheVisit) {
    // 2^31 / 2^32 = 0.5: a period of 5 s.
    enterWith(kFirstSet, {0x80000000u});
    EXPECT_FLOAT_EQ(game->getBlinkPeriod(), 5.0f);
    Sprite* lid = game->getEyelid();
    for (int blink = 1; blink <= 3; ++blink) {
        SCOPED_TRACE(blink);
        // Blinks start at 5, 10 and 15 s, counted from start to start. The first round uses 4.95 +
        // 0.1 + 0.15 = 5.2 s, so later rounds wait only 4.75 s to reach 9.95 and 14.95 s, just
        // before the next blink.
        advanceSeconds(blink == 1 ? 4.95 : 4.75);
        EXPECT_EQ(pictureOf(lid), "dressup eyeblink.png");
        EXPECT_EQ(lid->numberOfRunningActions(), 0u);
        advanceSeconds(0.1);
        EXPECT_EQ(pictureOf(lid), "dressup eyeblink1.png");
        advanceSeconds(0.15);
        EXPECT_EQ(pictureOf(lid), "dressup eyeblink.png");
    }
    // The lowest and highest draws: 4 s and just under 6 s.
    restart();
    enterWith(kFirstSet, {0});
    EXPECT_FLOAT_EQ(game->getBlinkPeriod(), 4.0f);
    restart();
    enterWith(kFirstSet, {0xffffffffu});
    // The period is 4 + 2 * draw / 2^32. For the highest draw the exact result is just below 6,
    // but a float rounds it to 6, so equality has to be allowed.
    EXPECT_LE(game->getBlinkPeriod(), 6.0f);
    EXPECT_GT(game->getBlinkPeriod(), 5.99f);
}

}  // namespace
