/*
 * Steps a running dress-up scene through time and checks how its five category lists open, slide
 * in, unlock and close. The usual path is to enter the scene, tap a bar button, advance by seconds
 * or by 1/60 s frames, then compare positions, flags, button poses and the audio engine's recorded
 * events. Those events pile up from the scene's entry on, so a test that compares the sounds of a
 * tap clears them just before it. The dress list opens without a tap, so it has tests of its own,
 * while a table drives the other four.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressUpFixture.h"
#include "kestrel/Menu.h"
#include "shell/LevelScreen.h"

using namespace kestrel;

namespace {

using Kind = AudioEngine::Event::Kind;

class DressUpListTest : public DressUpFixture {};

// One row per tapped category: DressupTag takes viewTag on the tap, the list comes to rest at
// height openY, and voice is the prompt's file name.
struct Opening {
    const char* what;
    int category;
    int viewTag;
    float openY;
    const char* voice;
};
// The dress is left out because its list is already open when the bar starts to take taps, and its
// prompt comes before the click. File names are compared character by character, so the blanks
// before ".mp3" and the spelling count.
const Opening kOpenings[] = {
    {"hair style", DressUp::kHair, 12341, 850, "choose a nice hair style .mp3"},
    {"necklace", DressUp::kNecklace, 12342, 550, "select a matching neckless.mp3"},
    {"hair band", DressUp::kHairBand, 12343, 575, "let's pick some hair accesories .mp3"},
    {"shoes", DressUp::kShoes, 12344, 556, "select matching foot wear .mp3"},
};

TEST_F(DressUpListTest, TheDressListOpensByItselfAt1_3sWithoutClickOrPrompt) {
    DressUp* scene = enterDressUp();
    MenuTouchDown* dress = scene->getListMenu(DressUp::kDress);
    // 1.25 s lies just short of the opening and the next 0.05 s reaches 1.3 s, which pins the
    // moment between the two.
    advanceSeconds(1.25);
    EXPECT_FALSE(scene->isOpen(DressUp::kDress));
    EXPECT_FALSE(scene->getListView(DressUp::kDress)->isVisible());
    advanceSeconds(0.05);
    ASSERT_TRUE(scene->isOpen(DressUp::kDress));
    EXPECT_TRUE(scene->getListView(DressUp::kDress)->isVisible());
    // The slide starts far below the window, and touch stays off on the way up.
    EXPECT_EQ(dress->getPosition(), Point(50, -1200));
    EXPECT_FALSE(dress->isTouchEnabled());
    EXPECT_TRUE(effectsPlayed().empty());
    // The automatic opening must not use up the first-time prompt, which the first tap on the
    // button still has to play.
    EXPECT_FALSE(scene->isFirstOpeningDone(DressUp::kDress));
    EXPECT_EQ(DressupTag, 1234);

    // The dress button spins once and pulses on a quicker beat than a tap's.
    MenuItemImage* button = scene->getBarButton(DressUp::kDress);
    advanceFrames(15);
    // A turn to 720 degrees from 0 is one full turn.
    EXPECT_NEAR(button->getRotation(), 360, 1e-3);
    EXPECT_NEAR(button->getScale(), 0.95f, 1e-3);
    advanceFrames(30);  // 0.75 s
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-3);
    advanceFrames(15);  // 1 s: the pulse is down again
    EXPECT_NEAR(button->getScale(), 0.95f, 1e-3);

    // 15 + 30 + 15 + 18 = 78 frames since the opening make 1.3 s. The unlock falls within the six
    // frames that follow.
    advanceFrames(18);  // 1.3 s: in place, still locked
    EXPECT_EQ(dress->getPosition(), Point(50, 615));
    EXPECT_FALSE(dress->isTouchEnabled());
    advanceFrames(6);  // 1.4 s
    EXPECT_TRUE(dress->isTouchEnabled());
    EXPECT_TRUE(scene->getListView(DressUp::kDress)->isTouchEnabled());
    // Counts one file instead of expecting silence, because the scene's entry voice has played by
    // now.
    EXPECT_EQ(countOf(effectsPlayed(), "select a nice dress.mp3"), 0);
}

class DressUpOpeningTest : public DressUpFixture, public ::testing::WithParamInterface<Opening> {};

TEST_P(DressUpOpeningTest, EachCategoryOpensWithSpinPulseSlideAndALateUnlock) {
    const Opening& o = GetParam();
    DressUp* scene = enterAndWaitForTheBar();
    AudioEngine::shared().clearEvents();
    MenuItemImage* button = scene->getBarButton(o.category);
    MenuTouchDown* list = scene->getListMenu(o.category);
    tapNode(button);

    // Click first, then the category's prompt, which stops the last one.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Other button.mp3", o.voice}));
    const auto stops = audioEvents(Kind::EffectStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(scene->isFirstOpeningDone(o.category));
    // Opening a list closes the one before it, here the dress list. The view takes touches at
    // once, while the menu inside it stays locked until after the slide.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(scene->isOpen(k), k == o.category) << k;
        EXPECT_EQ(scene->getListView(k)->isVisible(), k == o.category) << k;
        EXPECT_EQ(scene->getListView(k)->isTouchEnabled(), k == o.category) << k;
    }
    EXPECT_EQ(DressupTag, o.viewTag);
    EXPECT_EQ(list->getPosition(), Point(50, -1200));
    EXPECT_EQ(scene->getListView(o.category)->getContentOffset(), Point(0, 0));
    EXPECT_FALSE(list->isTouchEnabled());

    advanceFrames(6);  // 0.1 s: two fifths of the one full turn
    EXPECT_NEAR(button->getRotation(), 144, 1e-2);
    advanceFrames(9);  // 0.25 s
    EXPECT_NEAR(button->getRotation(), 360, 1e-3);
    // 6 + 9 + 45 = 60 frames since the tap. This pulse is down at 1 s and up at 2 s, where the
    // automatic opening's was already up at 0.75 s.
    advanceFrames(45);  // 1 s: the slow pulse is down
    EXPECT_NEAR(button->getScale(), 0.95f, 1e-3);
    advanceFrames(18);  // 1.3 s: the slide is over, the list still locked
    EXPECT_EQ(list->getPosition(), Point(50, o.openY));
    EXPECT_FALSE(list->isTouchEnabled());
    advanceFrames(6);  // 1.4 s
    EXPECT_TRUE(list->isTouchEnabled());
    advanceFrames(36);  // 2 s: the pulse is up
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-3);
    // The dress button, spun at 1.3 s, is back at rest.
    EXPECT_EQ(scene->getBarButton(DressUp::kDress)->getRotation(), 0);
    // The spin had left this button at 360 degrees, so 0 shows that the switch reset it.
    EXPECT_EQ(scene->getBarButton(DressUp::kDress)->getScale(), 1);
    EXPECT_EQ(scene->getBarButton(DressUp::kDress)->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryCategoryButTheDress, DressUpOpeningTest,
                         ::testing::ValuesIn(kOpenings), CaseName());

TEST_F(DressUpListTest, TheDressPromptsBeforeItsClickAndTheFirstTimeOnly) {
    DressUp* scene = enterAndWaitForTheBar();
    // The dress button does nothing while its own list is open, so another list has to be opened
    // first.
    openCategory(scene, DressUp::kHair);
    // A hair tap plays the click and then the prompt, so the last effect is the prompt. Its id
    // must be read before the events are cleared.
    const unsigned hairVoice = audioEvents(Kind::EffectPlay).back().id;
    AudioEngine::shared().clearEvents();

    // The automatic opening did not count: the first tap prompts.
    tapNode(scene->getBarButton(DressUp::kDress));
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"select a nice dress.mp3", "Other button.mp3"}));
    ASSERT_EQ(audioEvents(Kind::EffectStop).size(), 1u);
    EXPECT_EQ(audioEvents(Kind::EffectStop)[0].id, hairVoice);
    EXPECT_EQ(DressupTag, 1234);
    EXPECT_EQ(scene->getListView(DressUp::kDress)->getContentSize(), Size(700, 1250));
    // The hair button stops pulsing, straight and at full size.
    MenuItemImage* hair = scene->getBarButton(DressUp::kHair);
    EXPECT_EQ(hair->numberOfRunningActions(), 0u);
    EXPECT_EQ(hair->getRotation(), 0);
    EXPECT_EQ(hair->getScale(), 1);
    // Longer than the 1.4 s to the unlock, so no slide is left running that would make the next
    // taps be ignored.
    advanceSeconds(1.5);

    // Each prompt plays once a visit.
    AudioEngine::shared().clearEvents();
    openCategory(scene, DressUp::kHair);
    openCategory(scene, DressUp::kDress);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Other button.mp3", "Other button.mp3"}));
}

TEST_F(DressUpListTest, TheOpenListsButtonDoesNothingOrOnlyClicks) {
    DressUp* scene = enterAndWaitForTheBar();
    AudioEngine::shared().clearEvents();
    // The dress list is open: its button does nothing at all.
    tapNode(scene->getBarButton(DressUp::kDress));
    EXPECT_TRUE(effectsPlayed().empty());
    // 360 is where the automatic spin ended. A new spin or a reset would show as another angle
    // once it ran.
    EXPECT_EQ(scene->getBarButton(DressUp::kDress)->getRotation(), 360);
    EXPECT_EQ(scene->getListMenu(DressUp::kDress)->numberOfRunningActions(), 0u);

    openCategory(scene, DressUp::kShoes);
    AudioEngine::shared().clearEvents();
    // A reopened list would jump back to y -1200, so an unchanged position right after the tap
    // shows that no new slide began.
    const Point settled = scene->getListMenu(DressUp::kShoes)->getPosition();
    tapNode(scene->getBarButton(DressUp::kShoes));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Other button.mp3"});
    EXPECT_EQ(scene->getListMenu(DressUp::kShoes)->getPosition(), settled);
    EXPECT_TRUE(scene->getListMenu(DressUp::kShoes)->isTouchEnabled());
}

class DressUpSlidingTest : public DressUpFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DressUpSlidingTest, ATapWhileItsListSlidesInIsIgnoredWithoutASound) {
    const int category = GetParam();
    DressUp* scene = enterAndWaitForTheBar();
    // The dress list is already open and at rest, so it has to be replaced by the hair list before
    // a tap can make it slide again.
    if (category == DressUp::kDress) {
        openCategory(scene, DressUp::kHair);
        tapNode(scene->getBarButton(DressUp::kDress));
    } else {
        tapNode(scene->getBarButton(category));
    }
    // 0.5 s falls well inside the 1.3 s slide.
    advanceSeconds(0.5);
    AudioEngine::shared().clearEvents();
    // Away and back while the slide runs: the way back is refused.
    tapNode(scene->getBarButton(DressUp::kHairBand));
    advanceFrames(1);
    tapNode(scene->getBarButton(category));
    // Both sounds belong to the hair band's tap, so the refused tap added neither a click nor a
    // prompt.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Other button.mp3",
                                                         "let's pick some hair accesories .mp3"}));
    EXPECT_TRUE(scene->isOpen(DressUp::kHairBand));
    EXPECT_FALSE(scene->isOpen(category));
}

INSTANTIATE_TEST_SUITE_P(DressAndNecklace, DressUpSlidingTest,
                         ::testing::Values(int(DressUp::kDress), int(DressUp::kNecklace)),
                         [](const auto& info) {
                             // googletest appends this text to the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param == DressUp::kDress ? "Dress"
                                                                              : "Necklace");
                         });

TEST_F(DressUpListTest, TwoSwitchesWithinTheUnlockLeaveTheFirstListLocked) {
    DressUp* scene = enterAndWaitForTheBar();
    tapNode(scene->getBarButton(DressUp::kHair));
    advanceSeconds(0.5);
    tapNode(scene->getBarButton(DressUp::kNecklace));
    // 2 s is past the 1.4 s unlock of either list, yet the hair list, left after 0.5 s, stays
    // locked until it is opened again.
    advanceSeconds(2);
    EXPECT_FALSE(scene->getListMenu(DressUp::kHair)->isTouchEnabled());
    EXPECT_TRUE(scene->getListMenu(DressUp::kNecklace)->isTouchEnabled());
    openCategory(scene, DressUp::kHair);
    EXPECT_TRUE(scene->getListMenu(DressUp::kHair)->isTouchEnabled());
}

TEST_F(DressUpListTest, TheHairBandListSlidesAtBuildOutOfSight) {
    DressUp* scene = enterDressUp();
    MenuTouchDown* band = scene->getListMenu(DressUp::kHairBand);
    EXPECT_EQ(band->getPosition(), Point(50, -1200));
    // The one running action is the slide, which ends at the height a tapped opening also reaches,
    // but with the view hidden throughout.
    EXPECT_EQ(band->numberOfRunningActions(), 1u);
    for (int k : {1, 2, 3, 5}) EXPECT_EQ(scene->getListMenu(k)->getPosition(), Point(50, 50)) << k;
    advanceSeconds(1.3);
    EXPECT_EQ(band->getPosition(), Point(50, 575));
    EXPECT_FALSE(scene->getListView(DressUp::kHairBand)->isVisible());
}

// Every thumbnail of a list can be scrolled into its window, and lies inside
// the screen's width there.
TEST_F(DressUpListTest, EveryThumbnailFitsItsList) {
    // The lowest item number of each category, indexed by category minus one; the shoes start at
    // 2.
    const int first[] = {1, 1, 1, 1, 2};
    DressUp* scene = enterAndWaitForTheBar();
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        if (k != DressUp::kDress) openCategory(scene, k);
        ScrollView* view = scene->getListView(k);
        const float height = view->getContentSize().height;
        for (int item = first[k - 1]; item <= 10; ++item) {
            MenuItemImage* thumb = thumbOf(scene, k, item);
            const Rect box = thumb->boundingBox();
            // The thumbnail's lower left corner on the screen, taken relative to the window.
            // Subtracting the scroll offset next gives its place in the content: seen at y 100
            // with an offset of -300, it sits at 400.
            const Point bottom =
                scene->getListMenu(k)->convertToWorldSpace(box.origin) - view->getPosition();
            const Point inContainer = bottom - view->getContentOffset();
            EXPECT_GE(inContainer.y, 0) << item;
            EXPECT_LE(inContainer.y + box.size.height, height) << item;
            EXPECT_GE(inContainer.x, 0) << item;
            // With the view at x 650, a thumbnail must end within 118 units of the content's left
            // edge, which is tighter than the window's own width of 200.
            EXPECT_LE(view->getPosition().x + inContainer.x + box.size.width, 768) << item;
        }
    }
}

}  // namespace
