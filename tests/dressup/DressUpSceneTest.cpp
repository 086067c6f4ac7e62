/*
 * Checks the dress-up scene as a whole: the girl built from shared global values, the layout of
 * its nodes, the timers after entry, the eyes that follow a finger, and its behaviour under rough
 * input. The globals are read while the scene is built, so a test that needs a certain look sets
 * them before it calls enterDressUp. Tables hold the expected picture, position and visibility for
 * different looks and hair styles. The time-based tests then advance the clock to just before and
 * just after a deadline. A long random run at the end mixes taps, drags, pauses and exits.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "kestrel/Menu.h"
#include "kestrel/Random.h"
#include "kestrel/Sprite.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {

using Kind = AudioEngine::Event::Kind;

// Where the front hair sits for styles 0, 2 and 3, and also when the hair value has no style.
const Point kDefaultFront(129.49f, -118.58f);

class DressUpSceneTest : public DressUpFixture {};

// What the girl shows of a shared look as the scene is built.
struct Girl {
    // A picture is compared even when its flag is false, so a hidden sprite must still carry the
    // expected default picture.
    bool blush;
    const char* blushPicture;
    bool shadow;
    const char* shadowPicture;
    // These have no flag: the lashes are expected to show in every look, while the lips and
    // eyeballs are checked by picture alone. One eyeball picture serves both eyes.
    const char *lashes, *lips, *eyeballs;
    const char* front;
    Point frontAt;
    // False for a front style without back hair, whose hidden sprite then holds the picture of
    // style 0.
    bool back;
    const char* backPicture;
    bool band;
    const char* bandPicture;
    const char *shoes, *dress;
    bool necklace;
    const char* necklacePicture;
};

// The girl of a new look: no blush, shadow, band or necklace.
const Girl kNewGirl = {false,
                       "dressup glowes5.png",
                       false,
                       "dressup eye-shedow_9.png",
                       "dressup eye-less-_0.png",
                       "dressup lips_1.png",
                       "dressup_eye-ball_0.jpg",
                       "Dressup_Front_hair_0.png",
                       kDefaultFront,
                       true,
                       "Dressup_back_hair_0.png",
                       false,
                       "Hair_band_inuse1.png",
                       "dressup Shoes in use1.png",
                       "dressup dress in use0.png",
                       false,
                       "dress up neckless in use1.png"};

// Takes the values at the edges of their ranges. A hairBandValue of 10, for example, must show
// Hair_band_inuse10.png. Lips 1 gives the same picture as a new look, so that row cannot tell the
// two apart by the lips.
void lastOfEach() {
    Eyeani_value = 1;
    Lipstic_value = 1;
    Cheek_value = 10;
    Eyebrow_value = 10;
    Eyecolor_value = 10;
    hairBandValue = 10;
    NecklaceValue = 1;
}

// Values outside the picture sets must fall back to the new girl: eyeball 0, shoes 1 and front
// hair 0. The hair style is also reported in the log.
void valuesNoPictureHas() {
    Eyecolor_value = -2;
    shoesValue = 0;
    hair_value = 11;
}

struct Look {
    const char* what;
    // Runs before the scene is entered and changes the shared globals. A plain function pointer is
    // enough, as the one lambda used captures nothing.
    void (*set)();
    Girl girl;
    const char* logged;  // a line the build writes, if any
};

// kNewGirl stands in two rows, once for untouched globals and once as the fallback for values that
// have no picture.
const Look kLooks[] = {
    {"a new look", [] {}, kNewGirl, nullptr},
    {"the studio's look and an old outfit", wearAnOldLook,
     Girl{true, "dressup glowes6.png", true, "dressup eye-shedow_7.png", "dressup eye-less-_2.png",
          "dressup lips_5.png", "dressup_eye-ball_3.jpg", "Dressup_Front_hair_4.png",
          Point(128.52f, -114.47f), false, "Dressup_back_hair_0.png", true, "Hair_band_inuse2.png",
          "dressup Shoes in use10.png", "dressup dress in use8.png", true,
          "dressup_necklace_inuse9.png"},
     nullptr},
    {"lashes 1, lips 1 and the last of each", lastOfEach,
     Girl{true, "dressup glowes10.png", true, "dressup eye-shedow_10.png",
          "dressup eye-less-_1.png", "dressup lips_1.png", "dressup_eye-ball_10.jpg",
          "Dressup_Front_hair_0.png", kDefaultFront, true, "Dressup_back_hair_0.png", true,
          "Hair_band_inuse10.png", "dressup Shoes in use1.png", "dressup dress in use0.png", true,
          "dressup_necklace_inuse1.png"},
     nullptr},
    {"values no picture has", valuesNoPictureHas, kNewGirl, "hair style 11 unknown"},
};

class DressUpLookTest : public DressUpFixture, public ::testing::WithParamInterface<Look> {};

TEST_P(DressUpLookTest, TheGirlWearsTheSharedLookByItsConditions) {
    const Look& look = GetParam();
    // The globals must be set before the scene exists. Clearing the log afterwards leaves just the
    // lines of this build to search.
    look.set();
    log().clear();
    DressUp* scene = enterDressUp();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBlush()->isVisible(), look.girl.blush);
    // Checked whether or not the blush shows; the shadow, back hair, band and necklace below are
    // treated alike.
    EXPECT_EQ(pictureOf(scene->getBlush()), look.girl.blushPicture);
    EXPECT_EQ(scene->getEyeShadow()->isVisible(), look.girl.shadow);
    EXPECT_EQ(pictureOf(scene->getEyeShadow()), look.girl.shadowPicture);
    EXPECT_TRUE(scene->getLashes()->isVisible());
    EXPECT_EQ(pictureOf(scene->getLashes()), look.girl.lashes);
    EXPECT_EQ(pictureOf(scene->getLips()), look.girl.lips);
    EXPECT_EQ(pictureOf(scene->getLeftEyeball()), look.girl.eyeballs);
    EXPECT_EQ(pictureOf(scene->getRightEyeball()), look.girl.eyeballs);
    EXPECT_EQ(pictureOf(scene->getFrontHair()), look.girl.front);
    EXPECT_EQ(scene->getFrontHair()->getPosition(), look.girl.frontAt);
    EXPECT_EQ(scene->getBackHair()->isVisible(), look.girl.back);
    EXPECT_EQ(pictureOf(scene->getBackHair()), look.girl.backPicture);
    EXPECT_EQ(scene->getHairBand()->isVisible(), look.girl.band);
    EXPECT_EQ(pictureOf(scene->getHairBand()), look.girl.bandPicture);
    EXPECT_TRUE(scene->getShoes()->isVisible());
    EXPECT_EQ(pictureOf(scene->getShoes()), look.girl.shoes);
    EXPECT_TRUE(scene->getDress()->isVisible());
    EXPECT_EQ(pictureOf(scene->getDress()), look.girl.dress);
    EXPECT_EQ(scene->getNecklace()->isVisible(), look.girl.necklace);
    EXPECT_EQ(pictureOf(scene->getNecklace()), look.girl.necklacePicture);
    // The eye colour is logged around its use.
    const auto lines = logLines();
    const std::string before = "Eyecolor_value= " + std::to_string(Eyecolor_value);
    const std::string after = "Eyecolor_value 1= " + std::to_string(Eyecolor_value);
    // Gives the index of a line, or the number of lines when it is missing. With 40 lines, a
    // missing first line yields 40 and is not less than the second's index, and a missing second
    // line fails the check against the size.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at(before), at(after));
    EXPECT_LT(at(after), static_cast<long>(lines.size()));
    // Holds for the row with impossible values too, so the fallback has to name a picture that
    // exists.
    EXPECT_FALSE(log().contains("showing the placeholder"));
    if (look.logged) {
        EXPECT_TRUE(log().contains(look.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLook, DressUpLookTest, ::testing::ValuesIn(kLooks), CaseName());

// One hair style with its front hair's position and whether back hair shows behind it.
struct Style {
    const char* what;
    int style;
    Point front;
    bool back;
};
// Styles 0, 2, 3 and 5 have back hair. Styles 4 and 5 share one front position and differ in the
// back hair, so the position alone does not decide it.
const Style kStyles[] = {
    {"style 0", 0, kDefaultFront, true},
    {"style 1", 1, Point(127.55f, -117.5f), false},
    {"style 2", 2, kDefaultFront, true},
    {"style 3", 3, kDefaultFront, true},
    {"style 4", 4, Point(128.52f, -114.47f), false},
    {"style 5", 5, Point(128.52f, -114.47f), true},
    {"style 6", 6, Point(125.6f, -123.55f), false},
    {"style 7", 7, Point(125.6f, -113.6f), false},
    {"style 8", 8, Point(127.55f, -119.44f), false},
    {"style 9", 9, Point(126.58f, -101.5f), false},
    {"style 10", 10, Point(126.58f, -116.41f), false},
};

class DressUpHairStyleTest : public DressUpFixture, public ::testing::WithParamInterface<Style> {};

TEST_P(DressUpHairStyleTest, EachHairStyleHasItsFrontOffsetAndBackHair) {
    const Style& s = GetParam();
    hair_value = s.style;
    DressUp* scene = enterDressUp();
    const std::string n = std::to_string(s.style);
    EXPECT_EQ(pictureOf(scene->getFrontHair()), "Dressup_Front_hair_" + n + ".png");
    EXPECT_EQ(scene->getFrontHair()->getPosition(), s.front);
    EXPECT_EQ(scene->getBackHair()->isVisible(), s.back);
    // A hidden back hair does not take the style's number, as the old look with front hair 4
    // shows, so its picture is compared just when it is visible.
    if (s.back) {
        EXPECT_EQ(pictureOf(scene->getBackHair()), "Dressup_back_hair_" + n + ".png");
    }
    EXPECT_EQ(scene->getBackHair()->getParent(), scene->getFigureLayer());
    EXPECT_EQ(scene->getBackHair()->getZOrder(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, DressUpHairStyleTest, ::testing::ValuesIn(kStyles),
                         CaseName());

TEST_F(DressUpSceneTest, TheSceneIsBuiltAsPageFour) {
    // Starts from another value so that the 4 below can only come from entering the scene.
    RunningPhase = 1;
    DressUp* scene = enterDressUp();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(RunningPhase, 4);
    EXPECT_EQ(DressupTag, 1234);
    EXPECT_TRUE(log().contains("VelvetineDressup"));
    EXPECT_EQ(hostCount("mainScreenFalse"), 1);
    EXPECT_EQ(hostCount("hideMore"), 1);
    EXPECT_EQ(scene->getAnchorPoint(), Point(0.5f, 1.0f));

    // The figure is squashed about the screen centre.
    Layer* figure = scene->getFigureLayer();
    EXPECT_EQ(figure->getScaleY(), 0.8f);
    EXPECT_EQ(figure->getZOrder(), 0);
    EXPECT_EQ(scene->getFace()->getPosition(), Point(390, 744));
    EXPECT_EQ(scene->getBody()->getPosition(), Point(369, 398));
    const Point faceOnScreen = figure->convertToWorldSpace(Point(390, 744));
    EXPECT_NEAR(faceOnScreen.x, 390, 1e-3);
    // The squash keeps y 512 fixed and shrinks distances from it: the face at 744 is 232 above,
    // 232 * 0.8 = 185.6, so it appears at 697.6.
    EXPECT_NEAR(faceOnScreen.y, 512 + (744 - 512) * 0.8f, 1e-3);
    // The eyes lie behind the face.
    EXPECT_EQ(scene->getLeftEyeball()->getZOrder(), -1);
    EXPECT_EQ(scene->getLeftEyeball()->getParent(), scene->getFace());
    EXPECT_EQ(scene->getShoes()->getParent(), scene->getBody());

    Sprite* panel = scene->getSidePanel();
    EXPECT_EQ(scene->getChildByTag(DressUp::kSidePanelTag), panel);
    EXPECT_EQ(panel->getPosition(), Point(690, 580));
    EXPECT_EQ(panel->getZOrder(), 2);

    // The bar: one menu per button, touch off until 3 s.
    const int barTags[] = {11111, 2222, 333, 4444, 55555};
    const float barY[] = {826, 681, 531, 381, 231};
    const int viewTags[] = {1234, 12341, 12342, 12343, 12344};
    const float heights[] = {1250, 1770, 1100, 1100, 1100};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Menu* bar = scene->getBarMenu(k);
        // The node found by tag and the one from the getter must be the same object, so changing a
        // tag on one side breaks the lookup.
        EXPECT_EQ(scene->getChildByTag(barTags[k - 1]), bar);
        EXPECT_EQ(bar->getPosition(), Point(63, barY[k - 1]));
        EXPECT_EQ(bar->getZOrder(), 1);
        EXPECT_EQ(scene->getBarButton(k)->getTag(), k);
        EXPECT_EQ(scene->getBarButton(k)->getParent(), bar);
        EXPECT_FALSE(bar->isTouchEnabled());
        ScrollView* view = scene->getListView(k);
        EXPECT_EQ(scene->getChildByTag(viewTags[k - 1]), view);
        EXPECT_EQ(view->getPosition(), Point(650, 250));
        EXPECT_EQ(view->getViewSize(), Size(200, 600));
        // The content is larger than the 200 by 600 window in both directions, and its height
        // depends on the category.
        EXPECT_EQ(view->getContentSize(), Size(700, heights[k - 1]));
        EXPECT_EQ(view->getZOrder(), 3);
        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(view->isTouchEnabled());
        // The thumbnails' menu hangs in the scrolled container, so it moves with the scroll offset
        // and not with the window.
        EXPECT_EQ(scene->getListMenu(k)->getParent(), view->getContainer());
        EXPECT_FALSE(scene->isOpen(k));
        EXPECT_FALSE(scene->isPicked(k));
    }
    // Categories run from 1 to 5, and a number on either side gives null instead of a neighbour's
    // node.
    EXPECT_EQ(scene->getBarButton(0), nullptr);
    EXPECT_EQ(scene->getListView(6), nullptr);
    // Ten thumbnails a list, nine for the shoes (there is no pair 1).
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(scene->getListMenu(k)->getChildrenCount(), 10u);
        EXPECT_NE(thumbOf(scene, k, 1), nullptr);
    }
    // Items keep their picture numbers, so the shoes have items 2 to 10 and a lookup of item 1
    // finds nothing.
    EXPECT_EQ(scene->getListMenu(5)->getChildrenCount(), 9u);
    EXPECT_EQ(thumbOf(scene, 5, 1), nullptr);
    for (int item = 2; item <= 10; ++item) EXPECT_NE(thumbOf(scene, 5, item), nullptr);
    EXPECT_EQ(normalPictureOf(thumbOf(scene, 5, 2)), "thumb_dressup_shoes2.png");
    EXPECT_EQ(thumbOf(scene, 5, 2)->getSelectedImage(), nullptr);

    // The finish: done shows, menu and share wait at scale 0.
    Node* doneMenu = scene->getChildByTag(DressUp::kDoneMenuTag);
    ASSERT_NE(doneMenu, nullptr);
    EXPECT_EQ(doneMenu->getPosition(), Point(700, 975));
    EXPECT_EQ(doneMenu->getZOrder(), 21);
    EXPECT_EQ(scene->getDoneButton()->getTag(), 1000);
    EXPECT_EQ(scene->getDoneButton()->getScaleY(), 0.9f);
    EXPECT_EQ(scene->getMenuButton()->getTag(), 500);
    EXPECT_EQ(scene->getMenuButton()->getScale(), 0.0f);
    EXPECT_EQ(scene->getMenuButton()->getParent()->getPosition(), Point(62, 961));
    EXPECT_EQ(scene->getShareButton()->getTag(), 600);
    EXPECT_EQ(scene->getShareButton()->getScale(), 0.0f);
    EXPECT_EQ(scene->getShareButton()->getParent()->getPosition(), Point(162, 961));

    EXPECT_EQ(scene->getSettingsOverlay()->getZOrder(), 20);
    int chandeliers = 0;
    // The sparkle is recognised by its description file among all children. The count after the
    // loop matters, because with no match the checks inside would not run at all.
    for (Node* child : scene->getChildren()) {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        if (system && system->descriptionFile() == "shineOnChandelier.plist") {
            ++chandeliers;
            EXPECT_EQ(system->getPosition(), Point(205, 695));
            EXPECT_EQ(system->getZOrder(), 10);
        }
    }
    EXPECT_EQ(chandeliers, 1);
    EXPECT_TRUE(scene->isPraiseAllowed());
    EXPECT_TRUE(scene->isTouchEnabled());
}

TEST_F(DressUpSceneTest, TheEntryTimersOpenTheBackKeyTheVoiceAndTheBar) {
    DressUp* scene = enterDressUp();
    // The back key waits 1.5 s.
    advanceSeconds(0.2);
    backKey();
    advanceSeconds(1.25);
    EXPECT_EQ(runningLayer<DressUp>(), scene);
    EXPECT_FALSE(backKeyOn(scene));
    EXPECT_EQ(countOf(effectsPlayed(), "time to dress up now .mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_TRUE(backKeyOn(scene));
    // An exact list: the dress list has opened by itself before this point and must have added no
    // sound.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"time to dress up now .mp3"});

    // The bar takes no taps before 3 s.
    advanceSeconds(1.3);
    tapNode(scene->getBarButton(DressUp::kHair));
    advanceFrames(1);
    EXPECT_FALSE(scene->isOpen(DressUp::kHair));
    EXPECT_EQ(countOf(effectsPlayed(), "Other button.mp3"), 0);
    advanceSeconds(0.2);
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(scene->getBarMenu(k)->isTouchEnabled());
    tapNode(scene->getBarButton(DressUp::kHair));
    EXPECT_TRUE(scene->isOpen(DressUp::kHair));
    EXPECT_EQ(runningLayer<DressUp>(), scene);
    EXPECT_TRUE(timersOf(scene).size() > 0);
}

class DressUpButtonTouchTest : public DressUpFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DressUpButtonTouchTest, AStartWithButtonTouchOffLocksTheListsUntilAnOpening) {
    const bool buttonTouch = GetParam();
    // Has to be set before the scene is entered, since the state of the lists a frame later
    // depends on it.
    ValueForButtonTOuch = buttonTouch;
    DressUp* scene = enterDressUp();
    advanceFrames(1);
    for (int k = 1; k <= 5; ++k) {
        // Only the menus inside the lists follow the flag; the views around them start locked in
        // both cases.
        EXPECT_EQ(scene->getListMenu(k)->isTouchEnabled(), buttonTouch) << k;
        EXPECT_FALSE(scene->getListView(k)->isTouchEnabled()) << k;
    }
    // The automatic opening unlocks the dress list all the same.
    advanceSeconds(2.8);
    EXPECT_TRUE(scene->getListMenu(DressUp::kDress)->isTouchEnabled());
    EXPECT_TRUE(scene->getListView(DressUp::kDress)->isTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, DressUpButtonTouchTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ButtonTouchOn" : "ButtonTouchOff");
});

TEST_F(DressUpSceneTest, TheEyesFollowTheFingerOutsideTheListsAndThePanel) {
    // A screen point, whether the eyes turn to it, and how far they then move from their rest.
    struct Case {
        Point at;
        bool follows;
        Point offset;  // from the rest, when it follows
    };
    // The expected offsets equal 0.015 times the distance from (384, 542): for (600, 300) that is
    // 216 * 0.015 = 3.24 and -242 * 0.015 = -3.63. The list window covers x 650 to 850 and y 250
    // to 850, which places the last two points above it and left of it.
    const Case cases[] = {
        {Point(384, 542), true, Point(0, 0)},        {Point(768, 1024), true, Point(5.76f, 7.23f)},
        {Point(0, 0), true, Point(-5.76f, -8.13f)},  {Point(600, 300), true, Point(3.24f, -3.63f)},
        {Point(604, 900), true, Point(3.3f, 5.37f)},  // just left of the panel
        {Point(700, 500), false, Point()},            // a hidden list's box
        {Point(660, 860), false, Point()},            // the panel above the lists
        {Point(620, 260), false, Point()},            // the panel left of the lists
    };
    DressUp* scene = enterDressUp();
    advanceFrames(1);
    // These are in the face's own coordinates, as the eyeballs hang on the face, and both eyes
    // must return here when a touch ends.
    const Point leftRest(83, 103), rightRest(184, 104);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // From a gaze away from the rest, so that a skipped touch shows.
        touchDown(Point(768, 1024));
        touchMove(c.at);
        // An ignored move leaves the eyes where the touch at the top right corner had turned them.
        const Point expected = c.follows ? c.offset : Point(5.76f, 7.23f);
        EXPECT_NEAR(scene->getLeftEyeball()->getPositionX(), leftRest.x + expected.x, 1e-3);
        EXPECT_NEAR(scene->getLeftEyeball()->getPositionY(), leftRest.y + expected.y, 1e-3);
        EXPECT_NEAR(scene->getRightEyeball()->getPositionX(), rightRest.x + expected.x, 1e-3);
        EXPECT_NEAR(scene->getRightEyeball()->getPositionY(), rightRest.y + expected.y, 1e-3);
        // The touch point is recorded even when the eyes do not follow.
        EXPECT_EQ(scene->getTouchPoint(), c.at);
        touchUp(c.at);
        EXPECT_EQ(scene->getLeftEyeball()->getPosition(), leftRest);
        EXPECT_EQ(scene->getRightEyeball()->getPosition(), rightRest);
        advanceFrames(1);
        // A touch that begins there looks the same way.
        touchDown(c.at);
        if (c.follows) {
            EXPECT_NEAR(scene->getLeftEyeball()->getPositionX(), leftRest.x + c.offset.x, 1e-3);
            EXPECT_NEAR(scene->getLeftEyeball()->getPositionY(), leftRest.y + c.offset.y, 1e-3);
        } else {
            // With no earlier gaze in this touch, an ignored point leaves the eyes at rest.
            EXPECT_EQ(scene->getLeftEyeball()->getPosition(), leftRest);
        }
        // A cancelled touch must bring the eyes back just as a lifted finger does.
        touchCancel(c.at);
        EXPECT_EQ(scene->getLeftEyeball()->getPosition(), leftRest);
        advanceFrames(1);
    }
    EXPECT_TRUE(log().contains("ccp(POSX*768,POSY*1024)"));
    // The moves are logged in the face's own units.
    const Point onFace = scene->getFace()->convertToNodeSpace(Point(384, 542));
    char line[64];
    // The logged text is matched literally, so the two blanks after the first number and the one
    // before the second must stay.
    std::snprintf(line, sizeof line, "x=%f  y= %f", onFace.x, onFace.y);
    EXPECT_TRUE(log().contains(line)) << line;
}

TEST_F(DressUpSceneTest, SeveralFingersAndCancelledTouchesLeaveTheSceneWhole) {
    DressUp* scene = enterAndWaitForTheBar();
    // Three fingers go down in different places: on the open scene, inside the list window and on
    // the hair button. They then end in another order, two by cancel and one by lifting.
    touchDown(Point(300, 300), 0);
    touchDown(Point(700, 565), 1);
    touchDown(Point(63, 681), 2);
    touchMove(Point(320, 340), 0);
    touchMove(Point(700, 700), 1);
    touchCancel(Point(700, 700), 1);
    touchUp(Point(63, 681), 2);
    touchCancel(Point(320, 340), 0);
    advanceSeconds(0.5);
    EXPECT_EQ(runningLayer<DressUp>(), scene);
    EXPECT_EQ(scene->getLeftEyeball()->getPosition(), Point(83, 103));
    // A cancelled finger picks nothing.
    EXPECT_EQ(dressValue, 0);
    // Pause and resume in the middle of a slide.
    Director::shared().stopAnimation();
    advanceFrames(5);
    Director::shared().startAnimation();
    advanceSeconds(2);
    // The check accepts either outcome of the finger on the hair button and looks at whichever
    // list is open. The 2 s before it are longer than the 1.4 s an unlock takes.
    EXPECT_TRUE(scene->getListMenu(scene->isOpen(DressUp::kHair) ? DressUp::kHair : DressUp::kDress)
                    ->isTouchEnabled());
}

TEST_F(DressUpSceneTest, TheBackKeyDuringTheEntryTimelineIsIgnoredThenLeavesCleanly) {
    DressUp* scene = enterDressUp();
    // Eight presses, 0.15 s apart, cover the first 1.2 s, all before the key opens at 1.5 s. The
    // 0.4 s that follow carry the clock to 1.6 s.
    for (int i = 0; i < 8; ++i) {
        backKey();
        advanceSeconds(0.15);
    }
    EXPECT_EQ(runningLayer<DressUp>(), scene);
    advanceSeconds(0.4);
    // A sound started here on purpose, so that the next press can be seen to stop what is playing.
    const auto voice = AudioEngine::shared().playEffect("voice.mp3", false);
    backKey();
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(voice));
    advanceSeconds(1.7);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_FALSE(log().contains("scene change ignored"));
}

}  // namespace

namespace {

// A stand-in for the monkey: taps, drags and several fingers anywhere, lost
// fingers, the back key and pauses, whatever the scene is doing.
TEST_F(DressUpSceneTest, HammeringTheSceneNeverBreaksIt) {
    // Fixed seeds for the test's own draws and for the engine's Random, so that a failing run can
    // be repeated.
    std::mt19937 draw(13);
    // The ranges reach past the 768 by 1024 screen, so some touches land outside it.
    auto anywhere = [&] { return Point(float(draw() % 800), float(draw() % 1060)); };
    Random::seed(7);
    int visits = 0;
    DressUp* scene = enterDressUp();
    for (int step = 0; step < 1500; ++step) {
        // One of twelve actions is drawn per step; plain taps take three of the twelve, and the
        // default handles the remaining number, 11.
        switch (draw() % 12) {
            case 0:
            case 1:
            case 2:
                tap(anywhere(), int(draw() % 3));
                break;
            case 3:  // the bar and the finish's buttons
                // Gives y 231, 381, 531, 681 or 831. The first four are button centres and the
                // last lies 5 above the top button's 826.
                tap(Point(63, float(231 + 150 * (draw() % 5))));
                break;
            case 4:  // the list window
                tap(Point(700, float(260 + draw() % 580)));
                // y runs from 260 to 839, inside the window's 250 to 850.
                break;
            case 5: {
                const Point from = anywhere();
                slide(from, anywhere());
                break;
            }
            case 6: {
                // Finger 0 is cancelled while finger 1 is still down and has moved, so the ends of
                // two touches overlap.
                touchDown(anywhere(), 0);
                touchDown(anywhere(), 1);
                touchMove(anywhere(), 1);
                touchCancel(anywhere(), 0);
                touchUp(anywhere(), 1);
                break;
            }
            case 7:
                // Kept rare, at about 1 step in 240 or some six presses in the run, so that a
                // visit lasts long enough for the other actions to pile up.
                if (draw() % 20 == 0) backKey();
                break;
            case 8:
                Director::shared().stopAnimation();
                advanceFrames(3);
                Director::shared().startAnimation();
                break;
            case 9:
                if (draw() % 4 == 0) tap(Point(700, 975));  // done
                break;
            case 10:
                if (draw() % 8 == 0) tap(Point(162, 961));  // share
                break;
            default:
                advanceFrames(int(draw() % 30));
                break;
        }
        advanceFrames(1);
        // Once the scene has been left and the fade is over, a new visit starts so that the
        // remaining steps still have a scene to hit. The pointer is replaced because the former
        // scene is no longer the running one.
        if (runningLayer<LevelScreen>() && !runningFade()) {
            advanceSeconds(1);
            scene = enterDressUp();
            ++visits;
        }
        // After each step a fade, the dress-up or the level screen must be running. The assertion
        // ends the test at the first step that breaks this.
        ASSERT_TRUE(runningFade() || runningLayer<DressUp>() || runningLayer<LevelScreen>());
    }
    EXPECT_NE(scene, nullptr);
    // A game played this long was finished, shared, left and entered again.
    EXPECT_GT(visits, 0);
    EXPECT_FALSE(shareSheetCalls().empty());
    EXPECT_FALSE(log().contains("showing the placeholder"));
}

}  // namespace
