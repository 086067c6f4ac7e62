/*
 * Checks the studio as a scene: what it builds, how the shared look shapes the character, when its
 * parts start to answer, how the eyes follow a finger, and how it is left. The look globals are
 * read while the view is being built, so tests set them first and then create it. Time moves
 * through the fixture's advance calls, which lets the start-up timeline be checked to the frame.
 * The last two tests go past normal play, with a layer that fails to initialise and a long run of
 * random touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakeUpFixture.h"
#include "kestrel/LayerColor.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Random.h"
#include "kestrel/Texture.h"
#include "kestrel/testing/Faults.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {

class MakeUpSceneTest : public MakeUpFixture {};

// Covers the fixed layout, the messages to the host and the analytics entry, all read before any
// time is advanced by the test.
TEST_F(MakeUpSceneTest, BuildsTheStudioAndTellsTheHostAndAnalytics) {
    // A value other than 2, so the check below proves that entering wrote it.
    RunningPhase = 5;
    enterStudio();
    EXPECT_EQ(RunningPhase, 2);
    // The comparison covers the order of the host calls and rules out extra ones.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));

    const auto& children = studio->getChildren();
    ASSERT_FALSE(children.empty());
    bool analytics = false;
    // The analytics node has no getter here, so it is searched for by type among the children.
    for (Node* child : children) analytics |= dynamic_cast<GoogleAnalytics*>(child) != nullptr;
    EXPECT_TRUE(analytics);
    EXPECT_TRUE(log().contains("VelvetineMakeupView"));

    struct Expected {
        const Node* node;
        const char* picture;
        Point position;
        int z;
    };
    // Pictures placed directly on the studio. Backdrop and body share z 0 and the character layer
    // has 1, so the bottom panel at 2 draws over them all.
    const Expected scene[] = {
        {studio->getBackdrop(), "makeup_view_bg_i-pad.png", Point(384, 512), 0},
        {studio->getBottomPanel(), "makeup_view_pannle.png", Point(384, 145), 2},
        {studio->getBody(), "makeup_view_body.png", Point(384, 140), 0},
    };
    for (const Expected& e : scene) {
        ASSERT_NE(e.node, nullptr) << e.picture;
        EXPECT_EQ(pictureOf(e.node), e.picture);
        EXPECT_EQ(e.node->getPosition(), e.position) << e.picture;
        EXPECT_EQ(e.node->getZOrder(), e.z) << e.picture;
        EXPECT_EQ(e.node->getParent(), studio) << e.picture;
    }
    EXPECT_EQ(studio->getBody()->getScaleY(), 0.85f);
    EXPECT_EQ(studio->getBackHair()->getScaleX(), 1.0f);
    EXPECT_EQ(studio->getBackHair()->getScaleY(), 0.9f);

    LayerColor* character = studio->getCharacterLayer();
    EXPECT_EQ(character->getPosition(), Point(5, 280));
    EXPECT_EQ(character->getScaleY(), 0.85f);
    EXPECT_EQ(character->getZOrder(), 1);
    EXPECT_EQ(character->getOpacity(), 0);
    // A point of the layer shows at (x + 5, 0.85 y + 356.8).
    const Point shown = character->convertToWorldSpace(Point(100, 100));
    EXPECT_NEAR(shown.x, 105, 1e-3);
    // The scale works about the layer's middle, at 512 of its 1024 height, so the lower edge rises
    // by 512 * 0.15 = 76.8. With the layer's own 280 that gives 356.8, and y 100 shows at 441.8.
    EXPECT_NEAR(shown.y, 85 + 356.8, 1e-3);

    // Face parts in drawing order: equal z draws in the order added.
    const Sprite* parts[] = {
        studio->getEyePart(),      studio->getEyeWhites(), studio->getLeftEyeball(),
        studio->getRightEyeball(), studio->getFace(),      studio->getBlush(),
        studio->getEyeShadow(),    studio->getLashes(),    studio->getLeftBrow(),
        studio->getRightBrow(),    studio->getFrontHair(), studio->getLips()};
    const auto& drawn = character->getChildren();
    // Twelve and no more: a new face part has to be entered in the list above at its drawing
    // place. The eyeballs come before the face, so the face is drawn over them as they move.
    ASSERT_EQ(drawn.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(drawn[i], parts[i]) << i;
    EXPECT_EQ(studio->getEyeWhites()->getScaleY(), 1.24f);
    EXPECT_EQ(studio->getLeftBrow()->getAnchorPoint(), Point(0.41f, 0.74f));
    EXPECT_EQ(studio->getRightBrow()->getPosition(), Point(480, 302));
    EXPECT_TRUE(studio->getLeftEyeball()->isFlipX());
    EXPECT_FALSE(studio->getRightEyeball()->isFlipX());

    EXPECT_EQ(studio->getSidePanel()->getTag(), MakeUp_View::kSidePanelTag);
    EXPECT_EQ(studio->getSidePanel()->getZOrder(), 2);
    EXPECT_EQ(studio->getChandelierShine()->descriptionFile(), "shineOnChandelier.plist");
    EXPECT_EQ(studio->getChandelierShine()->getPosition(), Point(703, 950));
    EXPECT_EQ(studio->getShine()->descriptionFile(), "shineparticles2.plist");
    EXPECT_EQ(studio->getShine()->getPosition(), Point(80, 855));
    EXPECT_EQ(studio->getSparkleBurst()->getZOrder(), MakeUp_View::kSparkleZ);
    EXPECT_EQ(studio->getSettingsOverlay()->getZOrder(), MakeUp_View::kSettingsZ);
    EXPECT_EQ(studio->getAnchorPoint(), Point(0.5f, 1.0f));
    EXPECT_EQ(studio->getPosition(), Point(0, 0));

    // The icons' tags go to the log as they are built.
    const auto lines = logLines();
    // Looks for whole log lines, so a tag inside a longer message would not count.
    for (int tag = 100; tag <= 105; ++tag)
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::to_string(tag)), lines.end()) << tag;
}

// The character as the shared look builds it.
struct LookCase {
    // A row gives the globals to set before the view is created, then what the character must
    // show. The name goes into the failure trace.
    const char* name;
    int hair, backHair, eyecolor, lips, cheek, shadow, lashes;
    bool cheekOpen;
    Point front;
    bool backShown;
    Point back;  // where the back hair stands; the origin when it is not placed
    uint8_t blushOpacity;
};

// The rows separate rules that look alike. The back hair shows for style 0 alone, but it is placed
// for style 0 or a mark of 100: style 5 with 100 is hidden yet stands at (382, 485), while style
// 10 with 0 stays at the origin. Blush opacity follows the open flag, not the item: cheek 4 with
// the flag down gives 0, cheek 0 with it up gives 255. Style 12 has no place of its own and takes
// that of style 0.
const LookCase kLooks[] = {
    {"a new look", 0, 100, 0, 1, 0, 0, 0, false, Point(379, 127), true, Point(382, 485), 0},
    {"style 10 without back hair", 10, 0, 2, 3, 4, 5, 6, false, Point(370, 136), false, Point(0, 0),
     0},
    {"style 5 with the back-hair mark", 5, 100, 0, 1, 0, 0, 0, false, Point(373, 129), false,
     Point(382, 485), 0},
    {"style 0 after style 10 left the mark at 0", 0, 0, 0, 1, 0, 0, 0, false, Point(379, 127), true,
     Point(382, 485), 0},
    {"blush open with no blush", 0, 100, 0, 1, 0, 0, 0, true, Point(379, 127), true,
     Point(382, 485), 255},
    {"an old look", 4, 0, 3, 5, 6, 7, 2, true, Point(376, 131), false, Point(0, 0), 255},
    {"a style out of the table", 12, 0, 0, 1, 0, 0, 0, false, Point(379, 127), false, Point(0, 0),
     0},
};

TEST_F(MakeUpSceneTest, TheCharacterFollowsTheSharedLook) {
    for (const LookCase& look : kLooks) {
        SCOPED_TRACE(look.name);
        hair_value = look.hair;
        back_hair_value = look.backHair;
        Eyecolor_value = look.eyecolor;
        Lipstic_value = look.lips;
        Cheek_value = look.cheek;
        Eyebrow_value = look.shadow;
        Eyeani_value = look.lashes;
        isCheekOpen = look.cheekOpen;
        // Created without a scene or any time passing, so everything checked below comes from
        // building alone.
        MakeUp_View* view = MakeUp_View::create();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(pictureOf(view->getFrontHair()),
                  "makeup_view_hair_" + std::to_string(look.hair) + ".png");
        EXPECT_EQ(view->getFrontHair()->getPosition(), look.front);
        // The same picture for every look; hairstyles change the back hair's visibility and place,
        // not its image.
        EXPECT_EQ(pictureOf(view->getBackHair()), "makeup_view_back_hair_0.png");
        EXPECT_EQ(view->getBackHair()->isVisible(), look.backShown);
        EXPECT_EQ(view->getBackHair()->getPosition(), look.back);
        const std::string eye = "Eye-ball_" + std::to_string(look.eyecolor) + ".png";
        EXPECT_EQ(pictureOf(view->getLeftEyeball()), eye);
        EXPECT_EQ(pictureOf(view->getRightEyeball()), eye);
        EXPECT_EQ(view->getLeftEyeball()->getPosition(), Point(262, 177));
        EXPECT_EQ(view->getRightEyeball()->getPosition(), Point(486, 178));
        EXPECT_EQ(pictureOf(view->getLips()), "lips_" + std::to_string(look.lips) + ".png");
        EXPECT_EQ(pictureOf(view->getBlush()),
                  "cheek_image_" + std::to_string(look.cheek) + ".png");
        EXPECT_EQ(view->getBlush()->getOpacity(), look.blushOpacity);
        EXPECT_EQ(pictureOf(view->getEyeShadow()),
                  "eye-shedow_" + std::to_string(look.shadow) + ".png");
        EXPECT_EQ(pictureOf(view->getLashes()),
                  "eye-less-_" + std::to_string(look.lashes) + ".png");
    }
}

// Steps through the opening by the clock: voice at 1.0 s, back key and hair tray at 2.5 s, tray
// items at 3.9 s, icons and eyes at about 4.0 s. The fixture's enterReady waits 4.1 s to be past
// all of it, so a longer timeline must move that wait too.
TEST_F(MakeUpSceneTest, TheStartUpTimeline) {
    enterStudio();
    Sprite* side = studio->getSidePanel();
    EXPECT_EQ(side->getPosition(), Point(1000, 575));
    EXPECT_FALSE(studio->isTouchEnabled());
    EXPECT_FALSE(studio->getCategoryBar()->isDragEnabled());
    EXPECT_FALSE(backKeyOn(studio));
    EXPECT_FALSE(studio->getTray(MakeUp_View::kHair)->isVisible());
    // Before the first opening a screenshot finds no tray to leave out.
    EXPECT_EQ(studio->getChildByTag(makeup_tag), nullptr);

    // The voice from 1.0 s to 3.0 s.
    advanceSeconds(0.95);
    EXPECT_EQ(played("time to do some make up.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(played("time to do some make up.mp3"), 1);

    // The back key and the hair tray at 2.5 s; its items at 3.9 s.
    advanceSeconds(2.5 - 1.05 - 1.0 / 60);
    EXPECT_FALSE(backKeyOn(studio));
    EXPECT_FALSE(studio->getTray(MakeUp_View::kHair)->isVisible());
    advanceFrames(1);
    EXPECT_TRUE(backKeyOn(studio));
    EXPECT_EQ(side->getPosition(), Point(690, 575));
    ScrollView* hair = studio->getTray(MakeUp_View::kHair);
    EXPECT_TRUE(hair->isVisible());
    EXPECT_EQ(hair->getTag(), MakeUp_View::kOpenTrayTag);
    EXPECT_EQ(makeup_tag, MakeUp_View::kOpenTrayTag);
    // Visible but not counted as open: the automatic opening leaves this flag at 0, although the
    // tray already carries the open tag.
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kHair), 0);
    EXPECT_FALSE(studio->getTrayMenu(MakeUp_View::kHair)->isTouchEnabled());
    // It plays no sound and takes no voice lock.
    EXPECT_EQ(played("Tap button.mp3"), 0);
    EXPECT_EQ(studio->getVoiceLock(), 0);

    // Stops just before 3.9 s, and the two frames after it cross that mark. The tray menu answers
    // first, the studio's own touches a little later.
    advanceSeconds(1.4 - 2.0 / 60);
    EXPECT_FALSE(studio->getTrayMenu(MakeUp_View::kHair)->isTouchEnabled());
    advanceFrames(2);
    EXPECT_TRUE(studio->getTrayMenu(MakeUp_View::kHair)->isTouchEnabled());
    EXPECT_EQ(studio->getTrayMenu(MakeUp_View::kHair)->getPosition(), Point(50, 850));
    EXPECT_FALSE(studio->isTouchEnabled());
    advanceSeconds(0.1);
    EXPECT_TRUE(studio->isTouchEnabled());
}

// Input that comes too early must be dropped, not stored: neither the back key nor the icon may
// take effect once the studio wakes up.
TEST_F(MakeUpSceneTest, NothingAnswersBeforeItsTime) {
    enterStudio();
    backKey();
    advanceSeconds(2.0);
    EXPECT_EQ(runningLayer<MakeUp_View>(), studio);
    // An icon tap and a drag over the face at 3 s do nothing.
    tap(Point(550, 175));
    touchDown(Point(300, 600));
    touchMove(Point(300, 600));
    EXPECT_EQ(studio->getLeftEyeball()->getPosition(), Point(262, 177));
    touchUp(Point(300, 600));
    // The hair tray opens by itself during this second and makes no tap sound, so a count of 0
    // still proves that the icon tap was ignored.
    advanceSeconds(1.0);
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kEyecolor), 0);
    EXPECT_FALSE(studio->getTray(MakeUp_View::kEyecolor)->isVisible());
    EXPECT_EQ(played("Tap button.mp3"), 0);
}

// Eyes follow the finger over the face and rest over the panels.
struct EyeCase {
    Point at;
    bool follows;  // false: the eyes stay where they were
    bool rests;    // put at rest
};

TEST_F(MakeUpSceneTest, TheEyesFollowAMovingFinger) {
    enterReady();
    // The points cover three outcomes: over the face the eyes follow, over the side or bottom
    // panel they go to rest, and in the strips between or above they keep their place. No row sets
    // both flags.
    const EyeCase cases[] = {
        {Point(300, 600), true, false},  {Point(600, 900), true, false},
        {Point(620, 600), false, false}, {Point(384, 287), false, false},
        {Point(700, 500), false, true},  {Point(400, 200), false, true},
        {Point(700, 800), false, false},
    };
    const Point left(262, 177), right(486, 178);
    const Point moved = left + Point(5, 5);
    for (const EyeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        // Touching down does not move the eyes, so the places set by hand below last until the
        // move.
        touchDown(Point(300, 600));
        // A known place off rest, so "stays" and "rests" differ.
        studio->getLeftEyeball()->setPosition(moved);
        studio->getRightEyeball()->setPosition(right + Point(5, 5));
        touchMove(c.at);
        const Point l = studio->getLeftEyeball()->getPosition();
        const Point r = studio->getRightEyeball()->getPosition();
        if (c.follows) {
            // The eyes shift by 0.017 of the finger's distance from (384, 542). At (600, 900) that
            // is (216, 358) * 0.017 = (3.672, 6.086), which puts the left eye at (265.672,
            // 183.086), clear of both the rest place and the one set by hand.
            const Point offset = (c.at - Point(384, 542)) * 0.017f;
            EXPECT_NEAR(l.x, left.x + offset.x, 1e-3);
            EXPECT_NEAR(l.y, left.y + offset.y, 1e-3);
            EXPECT_NEAR(r.x, right.x + offset.x, 1e-3);
            EXPECT_NEAR(r.y, right.y + offset.y, 1e-3);
        } else if (c.rests) {
            EXPECT_EQ(l, left);
            EXPECT_EQ(r, right);
        } else {
            EXPECT_EQ(l, moved);
        }
        touchUp(c.at);
        // Lifting the finger rests both eyes, whatever the move before it did.
        EXPECT_EQ(studio->getLeftEyeball()->getPosition(), left);
        EXPECT_EQ(studio->getRightEyeball()->getPosition(), right);
    }
    // The drag at (300, 600) lands exactly where the look-ahead says.
    touchDown(Point(380, 540));
    touchMove(Point(300, 600));
    // The finger's place counts, not the length of the drag: (300 - 384, 600 - 542) * 0.017 =
    // (-1.428, 0.986). Measured from the touch at (380, 540) it would be (-1.36, 1.02), and the
    // tolerance would catch that.
    EXPECT_NEAR(studio->getLeftEyeball()->getPosition().x, 262 - 1.428, 1e-3);
    EXPECT_NEAR(studio->getLeftEyeball()->getPosition().y, 177 + 0.986, 1e-3);
    touchUp(Point(300, 600));
    EXPECT_TRUE(log().contains("ccp(POSX*300,POSY*600)"));
}

TEST_F(MakeUpSceneTest, ATouchBeganNeverMovesTheEyesAndACancelRestsThem) {
    enterReady();
    touchDown(Point(300, 600));
    EXPECT_EQ(studio->getLeftEyeball()->getPosition(), Point(262, 177));
    EXPECT_TRUE(log().contains("ActionOnPannel"));
    touchMove(Point(200, 700));
    EXPECT_NE(studio->getLeftEyeball()->getPosition(), Point(262, 177));
    // A cancelled touch has to end like a lifted one, or the eyes would stay turned aside.
    touchCancel(Point(200, 700));
    EXPECT_EQ(studio->getLeftEyeball()->getPosition(), Point(262, 177));
    EXPECT_EQ(studio->getRightEyeball()->getPosition(), Point(486, 178));
}

TEST_F(MakeUpSceneTest, TheBackKeyLeavesForTheChooser) {
    enterReady();
    backKey();
    // The key is switched off by the press itself, well before the chooser appears.
    EXPECT_FALSE(backKeyOn(studio));
    advanceSeconds(1.7);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
}

TEST_F(MakeUpSceneTest, TheBackKeyInTheMiddleOfEverythingLeavesNothingBehind) {
    enterReady();
    openTray(MakeUp_View::kLipstick);
    openTray(MakeUp_View::kEyeani);
    tapItem(MakeUp_View::kEyeani, 10);
    // Leaves while the lash button is still in its squash, which takes longer than 0.2 s, so the
    // scene goes away with actions under way.
    advanceSeconds(0.2);
    backKey();
    advanceSeconds(1.7);
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_TRUE(AudioEngine::shared().playingEffects().empty());
}

}  // namespace

namespace {

// Separate from the scene tests because it forces failures and random input instead of following a
// player's steps.
class MakeUpRobustnessTest : public MakeUpFixture {};

TEST_F(MakeUpRobustnessTest, AFailedLayerGivesNothingAndAnEmptyScene) {
    kestrel::testing::failNextLayerInits(1);
    EXPECT_EQ(MakeUp_View::create(), nullptr);
    // One armed failure serves one attempt, and create() has used up the first, so it is armed
    // again. scene() must still return a scene, just without a studio in it.
    kestrel::testing::failNextLayerInits(1);
    Scene* scene = MakeUp_View::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

// A monkey: fingers anywhere, several at once, cancels, a pause, the back
// key at the end; nothing may crash or stay behind the scene.
TEST_F(MakeUpRobustnessTest, TapsAndDragsAnywhereWithSeveralFingers) {
    // A fixed seed makes the run repeatable, so a failure can be replayed with the same touches.
    Random::seed(7);
    enterStudio();
    for (int step = 0; step < 1500; ++step) {
        const int finger = static_cast<int>(Random::next32() % 3);
        // x runs from -16 to 783 and y from -18 to 1041, a little past each edge of the 768 by
        // 1024 screen.
        const Point at(static_cast<float>(Random::next32() % 800) - 16,
                       static_cast<float>(Random::next32() % 1060) - 18);
        // Kinds 0 to 3 go out as raw touch events with no regard to order, so a finger may move or
        // lift without having touched down. Kinds 4 and 5 become full taps, about a third of the
        // steps.
        const unsigned kind = Random::next32() % 6;
        if (kind < 4)
            touchEvent(kind, at, finger);
        else
            tap(at, finger);
        // Four steps out of five pass no frames of their own here, which lets the touches of
        // several fingers pile up.
        if (step % 5 == 0) advanceFrames(1 + static_cast<int>(Random::next32() % 20));
        if (step == 700) {
            // The pause comes in the middle of the run, with fingers possibly down and timers
            // running.
            GameApp::getInstance()->enterBackground();
            advanceFrames(10);
            GameApp::getInstance()->enterForeground();
        }
        if (runningLayer<MakeUp_View>() != studio) break;  // the overlay's home was hit
    }
    // Lifts all three fingers, as the random run may have left some of them down before the back
    // key is pressed.
    for (int finger = 0; finger < 3; ++finger) touchUp(Point(384, 600), finger);
    advanceSeconds(1.0);
    backKey();
    advanceSeconds(4.0);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    // Single effects may still be ringing out; a looping one would play on after the studio is
    // gone.
    for (const auto& effect : AudioEngine::shared().playingEffects())
        EXPECT_FALSE(effect.loop) << effect.file;
}

}  // namespace
