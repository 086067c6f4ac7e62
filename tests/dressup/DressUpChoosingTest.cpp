/*
 * Plays the dress-up scene through simulated touches and checks what picks, the done button,
 * sharing and leaving do to it. A typical test enters the scene, waits 3.05 s for the bar, opens a
 * category, taps thumbnails and then reads the results from the sprites, the recorded sound
 * effects, the log and the outfit globals such as dressValue. Those globals outlive a scene, while
 * the picked flags belong to one visit. Recorded sounds pile up until clearEvents, so tests clear
 * them just before the step they count. Three parameterised suites repeat one script for each
 * category, for different moments of pressing done and for both orders of leaving.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "kestrel/Image.h"
#include "kestrel/Menu.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"
#include "kestrel/Sprite.h"
#include "kestrel/TextureCache.h"
#include "shell/LevelScreen.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {

using Kind = AudioEngine::Event::Kind;

class DressUpChoosingTest : public DressUpFixture {
  protected:
    std::string screenshotPath() const { return writableFolder() + "Image_Save.png"; }
    // The dress list opens by itself, so only the other four are opened through the bar, at 1.5 s
    // each; at least 6 s pass in here. Each value ends at 8 only if item 8 was not worn before,
    // because tapping a worn item takes it off.
    void pickOneOfEach(DressUp* scene) {
        tapThumb(scene, DressUp::kDress, 8);
        for (int k : {2, 3, 4, 5}) {
            openCategory(scene, k);
            tapThumb(scene, k, 8);
        }
    }
};

// One category's item on and off again.
struct Wearing {
    const char* what;
    int category;
    // Points at the outfit global itself, so the test reads the value current after each tap
    // rather than the one at table set-up.
    int* value;
    // What the value falls back to on a second tap. Shoes go back to 1 instead of 0, as their
    // pictures are numbered from 1.
    int off;
    // A function rather than a sprite, because each test enters a scene of its own; lambdas
    // without captures convert to this pointer type.
    Sprite* (*sprite)(DressUp*);
    const char* on;       // the picture of item 4
    // Null means that the sprite is hidden once the item is off.
    const char* offShow;  // the picture taken off, when still shown
};

// Each `what` also becomes the test's name, so the descriptions must stay different from one
// another even after spaces turn into underscores.
const Wearing kWearings[] = {
    {"dress", DressUp::kDress, &dressValue, 0, [](DressUp* s) { return s->getDress(); },
     "dressup dress in use4.png", "dressup dress in use0.png"},
    {"hair style", DressUp::kHair, &hair_value, 0, [](DressUp* s) { return s->getFrontHair(); },
     "Dressup_Front_hair_4.png", "Dressup_Front_hair_0.png"},
    {"necklace", DressUp::kNecklace, &NecklaceValue, 0, [](DressUp* s) { return s->getNecklace(); },
     "dressup_necklace_inuse4.png", nullptr},
    {"hair band", DressUp::kHairBand, &hairBandValue, 0,
     [](DressUp* s) { return s->getHairBand(); }, "Hair_band_inuse4.png", nullptr},
    {"shoes", DressUp::kShoes, &shoesValue, 1, [](DressUp* s) { return s->getShoes(); },
     "dressup Shoes in use4.png", "dressup Shoes in use1.png"},
};

// Only the parameter interface is added here: TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class DressUpWearingTest : public DressUpChoosingTest,
                           public ::testing::WithParamInterface<Wearing> {};

TEST_P(DressUpWearingTest, AThumbnailPutsItsItemOnAndASecondTapTakesItOff) {
    const Wearing& w = GetParam();
    DressUp* scene = enterAndWaitForTheBar();
    // The dress list is already open after the wait.
    if (w.category != DressUp::kDress) openCategory(scene, w.category);
    AudioEngine::shared().clearEvents();
    // Taken before the first tap and used to the end: a pick swaps the picture of the same sprite
    // and does not make a new one.
    Sprite* sprite = w.sprite(scene);
    MenuItemImage* thumb = thumbOf(scene, w.category, 4);

    tapThumb(scene, w.category, 4);
    EXPECT_EQ(*w.value, 4);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(pictureOf(sprite), w.on);
    EXPECT_TRUE(scene->isPicked(w.category));
    EXPECT_EQ(sparkles(scene), 1);
    EXPECT_EQ(countOf(effectsPlayed(), "make up sparkle.mp3"), 1);
    EXPECT_EQ(countOf(effectsPlayed(), "Spa_Tap button.mp3"), 0);
    EXPECT_TRUE(log().contains(std::to_string(1004)));
    // The thumbnail squeezes and comes back.
    advanceFrames(15);
    EXPECT_NEAR(thumb->getScale(), 0.7f, 1e-3);
    advanceFrames(15);
    EXPECT_NEAR(thumb->getScale(), 1.0f, 1e-3);

    tapThumb(scene, w.category, 4);
    // The same thumbnail again, so the value goes from 4 to `off`: 0 for a necklace, 1 for shoes.
    EXPECT_EQ(*w.value, w.off);
    if (w.offShow) {
        EXPECT_TRUE(sprite->isVisible());
        EXPECT_EQ(pictureOf(sprite), w.offShow);
    } else {
        EXPECT_FALSE(sprite->isVisible());
    }
    // Still the one sparkle from putting the item on. Taking it off plays the plain tap sound
    // instead and leaves the thumbnail without a squeeze.
    EXPECT_EQ(sparkles(scene), 1);
    EXPECT_EQ(countOf(effectsPlayed(), "Spa_Tap button.mp3"), 1);
    EXPECT_EQ(thumb->numberOfRunningActions(), 0u);
    // Picked means chosen at least once in this visit, not worn now; the done button's pulse
    // depends on that.
    EXPECT_TRUE(scene->isPicked(w.category));

    // Another item on top of one worn replaces it.
    tapThumb(scene, w.category, 7);
    tapThumb(scene, w.category, 9);
    EXPECT_EQ(*w.value, 9);
    // Items 4, 7 and 9 gave one sparkle each and the tap that took 4 off gave none. Going from 7
    // to 9 needs no tap to take 7 off first.
    EXPECT_EQ(sparkles(scene), 3);
}

INSTANTIATE_TEST_SUITE_P(EveryCategory, DressUpWearingTest, ::testing::ValuesIn(kWearings),
                         CaseName());

// Front hair is placed per style, and back hair shows just for the styles that have a picture of
// it. The order of taps moves between styles with and without back hair, so both hiding and
// showing it again are exercised.
TEST_F(DressUpChoosingTest, AHairPickTakesTheStylesOffsetAndBackHair) {
    DressUp* scene = enterAndWaitForTheBar();
    openCategory(scene, DressUp::kHair);
    tapThumb(scene, DressUp::kHair, 6);
    EXPECT_EQ(scene->getFrontHair()->getPosition(), Point(125.6f, -123.55f));
    EXPECT_FALSE(scene->getBackHair()->isVisible());
    tapThumb(scene, DressUp::kHair, 2);
    EXPECT_EQ(scene->getFrontHair()->getPosition(), Point(129.49f, -118.58f));
    EXPECT_TRUE(scene->getBackHair()->isVisible());
    EXPECT_EQ(pictureOf(scene->getBackHair()), "Dressup_back_hair_2.png");
    // Style 1 comes right after style 2, whose back hair is showing, so this proves that the pick
    // hides it.
    tapThumb(scene, DressUp::kHair, 1);
    EXPECT_FALSE(scene->getBackHair()->isVisible());
    tapThumb(scene, DressUp::kHair, 5);
    EXPECT_TRUE(scene->getBackHair()->isVisible());
    EXPECT_EQ(pictureOf(scene->getBackHair()), "Dressup_back_hair_5.png");
    EXPECT_EQ(scene->getFrontHair()->getPosition(), Point(128.52f, -114.47f));
    // Off again: style 0 with its back hair.
    tapThumb(scene, DressUp::kHair, 5);
    EXPECT_EQ(hair_value, 0);
    EXPECT_EQ(pictureOf(scene->getFrontHair()), "Dressup_Front_hair_0.png");
    EXPECT_EQ(scene->getFrontHair()->getPosition(), Point(129.49f, -118.58f));
    EXPECT_TRUE(scene->getBackHair()->isVisible());
    EXPECT_EQ(pictureOf(scene->getBackHair()), "Dressup_back_hair_0.png");
}

TEST_F(DressUpChoosingTest, TwoPicksWithinThreeSecondsGiveOnePraiseAndTwoSparkles) {
    DressUp* scene = enterAndWaitForTheBar();
    openCategory(scene, DressUp::kNecklace);
    // The latest effect started is the prompt of the list just opened; its id is kept because the
    // events are cleared next.
    const unsigned prompt = audioEvents(Kind::EffectPlay).back().id;
    AudioEngine::shared().clearEvents();
    // Fixes the random choice of praise: 4 gives \"loved your choice\" and 7 gives \"wonderful\".
    // The pick in between must not draw a number, or the 7 would be gone before the third pick.
    Random::script({4, 7});
    tapThumb(scene, DressUp::kNecklace, 8);
    EXPECT_FALSE(scene->isPraiseAllowed());
    // The praise cuts the prompt short.
    ASSERT_FALSE(audioEvents(Kind::EffectStop).empty());
    EXPECT_EQ(audioEvents(Kind::EffectStop)[0].id, prompt);
    advanceSeconds(1);
    tapThumb(scene, DressUp::kNecklace, 6);
    EXPECT_EQ(sparkles(scene), 2);
    const auto played = effectsPlayed();
    EXPECT_EQ(countOf(played, "loved your choice .mp3"), 1);
    EXPECT_EQ(countOf(played, "make up sparkle.mp3"), 2);
    // One praise and two sparkles; a second praise would make it four.
    EXPECT_EQ(played.size(), 3u);
    // Where the necklace sits.
    for (Node* child : scene->getChildren()) {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        if (system && system->descriptionFile() == "Tool_Completion_Particle.plist") {
            EXPECT_EQ(system->getPosition(), Point(387, 593));
            EXPECT_EQ(system->getZOrder(), 20);
        }
    }
    // With the second already passed this makes 3.1 s since the first pick, just beyond the three
    // seconds in which praise is held back.
    advanceSeconds(2.1);
    EXPECT_TRUE(scene->isPraiseAllowed());
    tapThumb(scene, DressUp::kNecklace, 9);
    EXPECT_EQ(countOf(effectsPlayed(), "wonderful .mp3"), 1);
}

TEST_F(DressUpChoosingTest, EachCategorySparklesAtItsOwnPlace) {
    // Indexed by category less one: the necklace is category 3 and sparkles at places[2], which is
    // (387, 593).
    const Point places[] = {Point(386, 384), Point(395, 855), Point(387, 593), Point(381, 855),
                            Point(381, 191)};
    DressUp* scene = enterAndWaitForTheBar();
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        if (k != DressUp::kDress) openCategory(scene, k);
        tapThumb(scene, k, 3);
        // Sparkles of earlier picks are still on the layer, so the last match among the children
        // is the newest one.
        const ParticleSystem* last = nullptr;
        for (Node* child : scene->getChildren())
            if (auto* system = dynamic_cast<ParticleSystem*>(child))
                if (system->descriptionFile() == "Tool_Completion_Particle.plist") last = system;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getPosition(), places[k - 1]);
    }
    EXPECT_EQ(sparkles(scene), 5);
}

TEST_F(DressUpChoosingTest, TheDoneButtonPulsesOnceAllFiveArePicked) {
    DressUp* scene = enterAndWaitForTheBar();
    MenuItemImage* done = scene->getDoneButton();
    tapThumb(scene, DressUp::kDress, 8);
    for (int k : {2, 3, 4}) {
        openCategory(scene, k);
        tapThumb(scene, k, 8);
        // The necklace goes on and straight off again, which must not cost the category its picked
        // flag.
        if (k == 3) tapThumb(scene, k, 8);  // taken off: still picked
    }
    advanceFrames(2);
    // Four of five categories are picked, so the button keeps its resting height of 0.9 and runs
    // no action.
    EXPECT_EQ(done->getScaleY(), 0.9f);
    EXPECT_EQ(done->numberOfRunningActions(), 0u);
    openCategory(scene, DressUp::kShoes);
    tapThumb(scene, DressUp::kShoes, 3);
    advanceFrames(1);
    EXPECT_EQ(done->getScaleX(), 1);
    EXPECT_EQ(done->getScaleY(), 1);
    EXPECT_EQ(done->numberOfRunningActions(), 1u);
    // Once the pulse has begun, the scheduled check must be gone; left running, it could start
    // another pulse on top.
    bool checking = false;
    for (const auto& t : timersOf(scene))
        checking |= t.selector == timerSelector(&DressUp::OpenSettingPannel);
    EXPECT_FALSE(checking);
    advanceFrames(12);
    EXPECT_NEAR(done->getScale(), 0.95f, 1e-3);
    // More picks start nothing new.
    tapThumb(scene, DressUp::kShoes, 4);
    advanceFrames(1);
    // A restarted pulse would show as a second running action.
    EXPECT_EQ(done->numberOfRunningActions(), 1u);
}

struct DoneCase {
    const char* what;
    double at;  // seconds after entry
    bool hairFirst;
};
// The times sit around the scene's own schedule: the dress list opens by itself at 1.3 s and the
// bar answers from 3 s. So 0.5 s is before any list, 2.0 s is during the slide, and 3.05 s is the
// earliest moment used for switching lists.
const DoneCase kDoneCases[] = {
    {"before the dress list opens", 0.5, false},
    {"while the dress list slides in", 2.0, false},
    {"right after a switch", 3.05, true},
    {"after the unlock", 5.0, false},
};

class DressUpDoneTest : public DressUpChoosingTest,
                        public ::testing::WithParamInterface<DoneCase> {};

// Done may be pressed while slides and timers are still pending, and none of them may bring a list
// back afterwards. Every case therefore expects the same end state.
TEST_P(DressUpDoneTest, DoneClearsTheScreenDownToTheGirlAndNoListComesBack) {
    const DoneCase& c = GetParam();
    DressUp* scene = enterDressUp();
    advanceSeconds(c.at);
    // No wait after this tap, so done arrives while the lists are still changing over.
    if (c.hairFirst) tapNode(scene->getBarButton(DressUp::kHair));
    AudioEngine::shared().clearEvents();
    tapNode(scene->getDoneButton());
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"make up sparkle.mp3", "Other button.mp3"}));
    // Long enough for whatever was pending to fire: in the 0.5 s case this reaches 3.5 s, well
    // past the list's own opening at 1.3 s.
    advanceSeconds(3);

    for (int k = 1; k <= 5; ++k) {
        // Hidden and deaf to touch are checked separately, since they are separate properties of a
        // list.
        EXPECT_FALSE(scene->getListView(k)->isVisible()) << k;
        EXPECT_FALSE(scene->getListView(k)->isTouchEnabled()) << k;
        EXPECT_EQ(scene->getBarMenu(k)->getScale(), 0) << k;
    }
    EXPECT_EQ(scene->getSidePanel()->getScale(), 0);
    EXPECT_EQ(scene->getDoneButton()->getScale(), 0);
    EXPECT_EQ(scene->getChildByTag(DressUp::kDoneMenuTag)->getScale(), 0);
    EXPECT_EQ(scene->getDoneButton()->numberOfRunningActions(), 0u);
    EXPECT_EQ(scene->getMenuButton()->getScale(), 1);
    EXPECT_EQ(scene->getShareButton()->getScale(), 1);
    SettingPanel* overlay = scene->getSettingsOverlay();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->getMenu()->isVisible());
    EXPECT_FALSE(overlay->isTouchEnabled());
    // Beyond the visible state, the list's scrolling and touch timers must not stay scheduled.
    for (const auto& t : timersOf(scene)) {
        EXPECT_NE(t.selector, timerSelector(&DressUp::scrollOnce));
        EXPECT_NE(t.selector, timerSelector(&DressUp::checkTouch));
    }
    // Exactly one burst; a done handled twice would leave two.
    int bursts = 0;
    for (Node* child : scene->getChildren())
        if (auto* system = dynamic_cast<ParticleSystem*>(child))
            if (system->descriptionFile() == "PhaseCompleteParticle.plist") {
                ++bursts;
                EXPECT_EQ(system->getPosition(), Point(512, 384));
                EXPECT_EQ(system->getZOrder(), 100);
            }
    EXPECT_EQ(bursts, 1);

    // Nothing can be picked where the lists were, nor the bar opened.
    const int dress = dressValue;
    // Five taps, 120 units apart, down the column where the thumbnails were.
    for (float y : {325.0f, 445.0f, 565.0f, 685.0f, 805.0f}) tap(Point(700, y));
    tapNode(scene->getBarButton(DressUp::kNecklace));
    advanceSeconds(2);
    // Compared with the value read just before the taps, so the check does not depend on what was
    // worn.
    EXPECT_EQ(dressValue, dress);
    EXPECT_EQ(NecklaceValue, 0);
    EXPECT_FALSE(scene->getListView(DressUp::kNecklace)->isVisible());
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(scene->getListView(k)->isVisible()) << k;
}

INSTANTIATE_TEST_SUITE_P(AtAnyTime, DressUpDoneTest, ::testing::ValuesIn(kDoneCases), CaseName());

TEST_F(DressUpChoosingTest, TheMenuAndShareButtonsCannotBeHitBeforeDone) {
    DressUp* scene = enterAndWaitForTheBar();
    tap(Point(62, 961));
    tap(Point(162, 961));
    // Longer than the 1.5 s fade to the chooser, so a change of scene set off by the first tap
    // would have shown by now.
    advanceSeconds(2);
    EXPECT_EQ(runningLayer<DressUp>(), scene);
    EXPECT_TRUE(shareSheetCalls().empty());
    EXPECT_FALSE(std::filesystem::exists(screenshotPath()));
}

TEST_F(DressUpChoosingTest, ShareSavesTheFinishedGirlWithoutItsButtonsAndOpensTheSheet) {
    DressUp* scene = enterAndWaitForTheBar();
    pickOneOfEach(scene);
    tapNode(scene->getDoneButton());
    advanceSeconds(1);
    AudioEngine::shared().clearEvents();
    log().clear();
    // Put into the cache only to be missed later: the share is expected to drop it, which the
    // lookup further down confirms.
    TextureCache::shared().addImage("level_1.png");

    tapNode(scene->getShareButton());
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Other button.mp3", "Other button.mp3"}));
    Image image;
    ASSERT_TRUE(image.load(screenshotPath())) << image.error();
    EXPECT_EQ(image.width(), 768);
    EXPECT_EQ(image.height(), 1024);
    // The background where the menu and share buttons are.
    const Color4 background = imagePixel(image, 384, 1000);
    EXPECT_EQ(imagePixel(image, 62, 961), background);
    EXPECT_EQ(imagePixel(image, 162, 961), background);
    // The girl in her new dress: the same as the screen there.
    auto frame = renderFrame();
    // Saved picture and live frame are compared at a point on the dress, which shows that the
    // scene was really drawn and not just the background.
    EXPECT_EQ(imagePixel(image, 300, 300), pixelAt(*frame, 300, 300));
    // The buttons are kept out of the picture for the capture only, so the menus holding them must
    // be visible again afterwards.
    EXPECT_TRUE(scene->getMenuButton()->getParent()->isVisible());
    EXPECT_TRUE(scene->getShareButton()->getParent()->isVisible());
    EXPECT_TRUE(scene->isVisible());
    EXPECT_TRUE(log().contains("Image Captured Successfully"));
    EXPECT_EQ(TextureCache::shared().textureForName("level_1.png"), nullptr);
    // The host is given the bare file name, not the full path in the writable folder.
    EXPECT_EQ(
        shareSheetCalls(),
        std::vector<std::string>{
            "host com/hollowmere/kestrel/jni/AndroidJNI.SaveImageAndroidJNI(\"Image_Save.png\")"});

    // Again and again.
    tapNode(scene->getShareButton());
    tapNode(scene->getShareButton());
    // One call from the first share and one from each repeat.
    EXPECT_EQ(shareSheetCalls().size(), 3u);
}

TEST_F(DressUpChoosingTest, AShareWhoseFileCannotBeWrittenOpensNoSheet) {
    DressUp* scene = enterAndWaitForTheBar();
    tapNode(scene->getDoneButton());
    advanceSeconds(0.5);
    const std::string blocker = writableFolder() + "not-a-folder";
    std::ofstream(blocker) << "x";
    // The folder now runs through a regular file, so nothing can be created below it and the save
    // has to fail.
    Paths::setWritableFolder(blocker + "/");
    log().clear();
    tapNode(scene->getShareButton());
    EXPECT_FALSE(log().contains("Image Captured Successfully"));
    EXPECT_TRUE(log().contains("Image not saved; the share sheet is not opened"));
    EXPECT_TRUE(shareSheetCalls().empty());
    // A failed save must bring the buttons back just as a good one does.
    EXPECT_TRUE(scene->getMenuButton()->getParent()->isVisible());
    EXPECT_TRUE(scene->getShareButton()->getParent()->isVisible());

    Paths::setWritableFolder(writableFolder());
    tapNode(scene->getShareButton());
    EXPECT_TRUE(std::filesystem::exists(screenshotPath()));
    // The count includes the failed attempt, so 1 means that only the second share reached the
    // host.
    EXPECT_EQ(shareSheetCalls().size(), 1u);
}

class DressUpWayOutTest : public DressUpChoosingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DressUpWayOutTest, MenuAndTheBackKeyAskForOneChooserWhicheverComesFirst) {
    const bool menuFirst = GetParam();
    DressUp* scene = enterAndWaitForTheBar();
    tapNode(scene->getDoneButton());
    advanceSeconds(0.5);
    AudioEngine::shared().clearEvents();
    // A sound left playing on purpose, to show that leaving the scene stops it.
    const auto voice = AudioEngine::shared().playEffect("voice.mp3", false);
    if (menuFirst) {
        tapNode(scene->getMenuButton());
        backKey();
    } else {
        backKey();
        tapNode(scene->getMenuButton());
    }
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(voice));
    // Leaving has already been asked for, so a further back key is turned down.
    EXPECT_FALSE(backKeyOn(scene));
    // The fade is looked up after one more frame, not directly after the request.
    advanceFrames(1);
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_EQ(runningFade()->getDuration(), 1.5f);
    Scene* incoming = runningFade()->getIncomingScene();
    EXPECT_NE(layerOf<LevelScreen>(incoming), nullptr);
    // Just past the fade's 1.5 s, when the incoming scene should have taken over.
    advanceSeconds(1.6);
    EXPECT_EQ(Director::shared().getRunningScene(), incoming);
    advanceSeconds(2);
    // A second request that had slipped through would have replaced this chooser with another by
    // now.
    EXPECT_EQ(Director::shared().getRunningScene(), incoming);
    advanceSeconds(1.6);
}

// CaseName reads a `what` field, which a plain bool does not have, so the names are spelt out
// here.
INSTANTIATE_TEST_SUITE_P(EitherOrder, DressUpWayOutTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "MenuFirst" : "BackKeyFirst");
});

TEST_F(DressUpChoosingTest, TheOutfitStaysForTheNextVisitAndTheMakeUpIsTheStudios) {
    // Set before entering, as the scene takes the make-up from these globals; the later checks
    // expect eyeball picture 5 and lips picture 3.
    Eyecolor_value = 5;
    Lipstic_value = 3;
    DressUp* scene = enterAndWaitForTheBar();
    pickOneOfEach(scene);
    EXPECT_EQ(dressValue, 8);
    EXPECT_EQ(hair_value, 8);
    EXPECT_EQ(NecklaceValue, 8);
    EXPECT_EQ(hairBandValue, 8);
    EXPECT_EQ(shoesValue, 8);
    EXPECT_EQ(Eyecolor_value, 5);
    backKey();
    // Outlasts the 1.5 s fade, so the chooser is the running scene before the dress-up is entered
    // afresh.
    advanceSeconds(1.7);
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr);
    advanceSeconds(1);

    DressUp* again = enterDressUp();
    // Checked with no wait after entering: the outfit is already on when the scene appears.
    EXPECT_EQ(pictureOf(again->getDress()), "dressup dress in use8.png");
    EXPECT_EQ(pictureOf(again->getFrontHair()), "Dressup_Front_hair_8.png");
    EXPECT_EQ(pictureOf(again->getNecklace()), "dressup_necklace_inuse8.png");
    EXPECT_TRUE(again->getNecklace()->isVisible());
    EXPECT_EQ(pictureOf(again->getHairBand()), "Hair_band_inuse8.png");
    EXPECT_EQ(pictureOf(again->getShoes()), "dressup Shoes in use8.png");
    EXPECT_EQ(pictureOf(again->getLips()), "dressup lips_3.png");
    EXPECT_EQ(pictureOf(again->getLeftEyeball()), "dressup_eye-ball_5.jpg");
    // A new visit starts with nothing picked.
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(again->isPicked(k));
}

}  // namespace

namespace {

// The overlay's share, before done: the lists, the panel, the bar and done
// stay out of the picture, the girl is in it.
TEST_F(DressUpChoosingTest, TheOverlaysShareLeavesOutTheListsBarAndDone) {
    DressUp* scene = enterAndWaitForTheBar();
    openCategory(scene, DressUp::kNecklace);
    // The pixels sampled below lie on the necklace list, so the test stops here if another list is
    // the open one.
    ASSERT_EQ(DressupTag, DressUp::kNecklaceViewTag);
    SettingPanel* overlay = scene->getSettingsOverlay();
    tapNode(overlay->getGearButton());
    // Gives the overlay time to open before its share button is tapped.
    advanceSeconds(1.1);
    tapNode(overlay->getShareButton());
    Image image;
    ASSERT_TRUE(image.load(screenshotPath())) << image.error();
    const Color4 background = imagePixel(image, 500, 150);
    EXPECT_EQ(imagePixel(image, 700, 525), background);  // the necklace list
    EXPECT_EQ(imagePixel(image, 620, 600), background);  // the side panel
    EXPECT_EQ(imagePixel(image, 63, 681), background);   // a bar button
    EXPECT_EQ(imagePixel(image, 700, 960), background);  // done
    EXPECT_EQ(imagePixel(image, 60, 960), background);   // the gear
    auto frame = renderFrame();
    EXPECT_EQ(imagePixel(image, 384, 300), pixelAt(*frame, 384, 300));
    // The list does show on screen at this point, so its absence from the picture is not just a
    // matter of a blank spot.
    EXPECT_NE(pixelAt(*frame, 700, 525), background);
    EXPECT_EQ(shareSheetCalls().size(), 1u);
    // What was left out of the picture is back on screen afterwards.
    EXPECT_TRUE(scene->getListView(DressUp::kNecklace)->isVisible());
    EXPECT_TRUE(scene->getSidePanel()->isVisible());
}

}  // namespace
