#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakeUpFixture.h"
#include "kestrel/Canvas.h"
#include "kestrel/Image.h"
#include "kestrel/Texture.h"
#include "shell/SettingPanel.h"

using namespace kestrel;

namespace {

class MakeUpTrayTest : public MakeUpFixture {
  protected:
    int shownTrays() const {
        int n = 0;
        for (int c = 1; c <= 6; ++c) n += studio->getTray(c)->isVisible();
        return n;
    }
};

// What the build gives each tray, by category.
struct TrayCase {
    int category;
    const char* thumb;  // item 1's picture
    float contentHeight;
    float scale;
    float menuX;
    float gap;
    const char* voice;
    const char* logLine;
    float squash;
    int page;
    Point icon;
};

const TrayCase kTrays[] = {
    {1, "hair_thumb_1.png", 1770, 1, 50, 1, "let's make a nice hair style.mp3", "Hair_thumb", 0.3f,
     1, Point(180, 180)},
    {2, "EYEBALL_1.png", 1680, 0.55f, 60, 70, "choose a different color eye lence .mp3",
     "Eye_thumb", 0.3f, 1, Point(550, 175)},
    {3, "LIps_thumb_1.png", 1700, 1, 60, 70, "put on nice shade of lips stick .mp3",
     "Lipstick_thumb", 0.3f, 2, Point(180, 190)},
    {4, "eyeani_thumb_1.png", 1680, 0.55f, 60, 70, "time to do some mascara .mp3", "Eyeani_thumb",
     0.5f, 2, Point(550, 190)},
    {5, "eyebrow_thumb_1.png", 1680, 1, 60, 70, "apply some eye shadow .mp3", "Eyebrow_thumb", 0.3f,
     3, Point(180, 180)},
    {6, "cheek_thumb_1.png", 1680, 1, 60, 70, "put on the blush .mp3", "cheek_thumb", 0.5f, 3,
     Point(580, 180)},
};

TEST_F(MakeUpTrayTest, TheTraysAndIconsAreBuiltFromTheTable) {
    enterStudio();
    // Trays are added in the order hair, eye colour, lipstick, lashes, shadow, blush.
    std::vector<Node*> order;
    for (Node* child : studio->getChildren())
        if (dynamic_cast<ScrollView*>(child)) order.push_back(child);
    ASSERT_EQ(order.size(), 6u);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(order[c - 1], studio->getTray(c)) << c;

    for (const TrayCase& t : kTrays) {
        SCOPED_TRACE(t.thumb);
        ScrollView* tray = studio->getTray(t.category);
        EXPECT_EQ(tray->getZOrder(), 3);
        EXPECT_EQ(tray->getPosition(), Point(650, 250));
        EXPECT_EQ(tray->getViewSize(), Size(200, 600));
        EXPECT_EQ(tray->getContentSize(), Size(700, t.contentHeight));
        EXPECT_FALSE(tray->isVisible());
        EXPECT_EQ(tray->isTouchEnabled(), t.category == 1);
        MenuTouchDown* menu = studio->getTrayMenu(t.category);
        EXPECT_EQ(menu->getParent(), tray->getContainer());
        EXPECT_EQ(menu->getPosition(), Point(t.menuX, 50));
        EXPECT_EQ(menu->getChildrenCount(), 10u);
        for (int k = 1; k <= 10; ++k) {
            MenuItemImage* item = studio->getThumb(t.category, k);
            EXPECT_EQ(menu->getChildren()[k - 1], item);
            EXPECT_EQ(item->getTag(), 1000 + k);
            EXPECT_EQ(item->getScaleX(), t.scale);
            EXPECT_EQ(item->getSelectedImage(), nullptr);
        }
        EXPECT_EQ(normalPictureOf(studio->getThumb(t.category, 1)), t.thumb);
        // Item 1 on top, neighbours one gap apart.
        MenuItemImage* first = studio->getThumb(t.category, 1);
        MenuItemImage* second = studio->getThumb(t.category, 2);
        const float h = first->getContentSize().height * t.scale;
        EXPECT_NEAR(first->getPositionY() - second->getPositionY(), h + t.gap, 1e-3);
        EXPECT_NEAR(first->getPositionY() + studio->getThumb(t.category, 10)->getPositionY(), 0,
                    1e-3);

        Sprite* icon = studio->getCategoryIcon(t.category);
        EXPECT_EQ(icon->getTag(), 99 + t.category);
        EXPECT_EQ(icon->getPosition(), t.icon);
        EXPECT_EQ(icon->getZOrder(), 3);
        EXPECT_EQ(icon->getParent(), studio->getCategoryPage(t.page));
        EXPECT_EQ(pictureOf(icon),
                  "makeup_view_main_pannel_" + std::to_string(t.category) + ".png");
    }
    TrayScrollLayer* bar = studio->getCategoryBar();
    EXPECT_EQ(bar->getZOrder(), 2);
    EXPECT_EQ(bar->getPageCount(), 3);
    EXPECT_EQ(bar->getPageWidth(), 767);
    EXPECT_EQ(bar->getTouchRect(), Rect(0, 0, 768, 250));
}

TEST_F(MakeUpTrayTest, AnIconTapOpensItsTrayWithSoundVoiceAndSquash) {
    for (const TrayCase& t : kTrays) {
        SCOPED_TRACE(t.voice);
        restoreInitialGameState();
        enterReady();
        showPage(t.page);
        advanceSeconds(1.1);  // the voice lock of an earlier tap is free
        AudioEngine::shared().clearEvents();
        log().clear();
        isHairChange[0] = isEyecolorChange[3] = isLipstickChange[9] = true;
        isEyeaniChange[1] = isEyebrowChange[4] = isCheekChange[6] = true;
        tapIcon(t.category);

        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Tap button.mp3", t.voice}));
        EXPECT_EQ(studio->getVoiceLock(), 1);
        EXPECT_TRUE(log().contains(t.logLine));
        bool* arrays[] = {isHairChange,   isEyecolorChange, isLipstickChange,
                          isEyeaniChange, isEyebrowChange,  isCheekChange};
        for (int c = 1; c <= 6; ++c) {
            int on = 0;
            for (int k = 0; k < 10; ++k) on += arrays[c - 1][k];
            EXPECT_EQ(on, c == t.category ? 0 : 1) << "change array " << c;
            EXPECT_EQ(studio->isTrayOpen(c), c == t.category ? 1 : 0) << c;
        }
        ScrollView* tray = studio->getTray(t.category);
        EXPECT_TRUE(tray->isVisible());
        EXPECT_TRUE(tray->isTouchEnabled());
        EXPECT_EQ(tray->getTag(), MakeUp_View::kOpenTrayTag);
        EXPECT_EQ(shownTrays(), 1);
        for (int c = 1; c <= 6; ++c) {
            if (c != t.category) {
                EXPECT_EQ(studio->getTray(c)->getTag(), MakeUp_View::kHiddenTrayTag);
            }
        }
        MenuTouchDown* menu = studio->getTrayMenu(t.category);
        EXPECT_EQ(menu->getPosition(), Point(t.menuX, -1200));
        EXPECT_FALSE(menu->isTouchEnabled());
        EXPECT_EQ(studio->getPendingMenu(), t.category);

        // The icon squashes at its own pace: 1.2 wide after one step.
        Sprite* icon = studio->getCategoryIcon(t.category);
        advanceSeconds(t.squash);
        EXPECT_NEAR(icon->getScaleX(), 1.2f, 0.02f);
        advanceSeconds(t.squash * 4 + 0.1);
        EXPECT_EQ(icon->getScaleX(), 1.0f);

        advanceSeconds(1.5);
        EXPECT_EQ(menu->getPosition(), Point(t.menuX, 850));
        EXPECT_TRUE(menu->isTouchEnabled());
        backKey();
        advanceSeconds(1.7);
    }
}

TEST_F(MakeUpTrayTest, TheTwelveStepsAgainstTheClock) {
    enterReady();
    tapIcon(MakeUp_View::kEyecolor);
    MenuTouchDown* menu = studio->getTrayMenu(MakeUp_View::kEyecolor);
    // Scene touch stays until 0.1 s, then is off until 1.4 s; the menu waits 1.4 s.
    EXPECT_TRUE(studio->isTouchEnabled());
    advanceSeconds(0.1);
    EXPECT_FALSE(studio->isTouchEnabled());
    // The category voice holds the lock for 1.0 s.
    advanceSeconds(0.85);
    EXPECT_EQ(studio->getVoiceLock(), 1);
    advanceSeconds(0.1);
    EXPECT_EQ(studio->getVoiceLock(), 0);
    advanceSeconds(0.3);
    EXPECT_FALSE(studio->isTouchEnabled());
    EXPECT_FALSE(menu->isTouchEnabled());
    advanceSeconds(0.1);
    EXPECT_TRUE(studio->isTouchEnabled());
    EXPECT_TRUE(menu->isTouchEnabled());
}

TEST_F(MakeUpTrayTest, ASecondTapInsideTheWindowKeepsTheSceneTimesAndMovesTheMenuTime) {
    enterReady();
    tapIcon(MakeUp_View::kHair);  // the hair icon opens the tray again, with all effects
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kHair), 1);
    advanceSeconds(0.05);
    AudioEngine::shared().clearEvents();
    tapIcon(MakeUp_View::kEyecolor);
    // The voice is locked; the tap sound is not.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Tap button.mp3"});
    EXPECT_EQ(studio->getTray(MakeUp_View::kHair)->isVisible(), false);
    EXPECT_TRUE(studio->getTray(MakeUp_View::kEyecolor)->isVisible());
    // The scene's touch goes off 0.1 s after the first tap and comes back
    // 1.4 s after it; the eye-colour menu answers 1.4 s after the second.
    advanceSeconds(0.05);
    EXPECT_FALSE(studio->isTouchEnabled());
    advanceSeconds(1.4 - 0.1 - 1.0 / 60);
    EXPECT_FALSE(studio->isTouchEnabled());
    advanceFrames(2);
    EXPECT_TRUE(studio->isTouchEnabled());
    EXPECT_FALSE(studio->getTrayMenu(MakeUp_View::kEyecolor)->isTouchEnabled());
    advanceSeconds(0.05);
    EXPECT_TRUE(studio->getTrayMenu(MakeUp_View::kEyecolor)->isTouchEnabled());
    // The hair menu was never switched on again.
    EXPECT_FALSE(studio->getTrayMenu(MakeUp_View::kHair)->isTouchEnabled());
}

TEST_F(MakeUpTrayTest, TheIconTestTakesTheShownPageAndItsGuards) {
    enterReady();
    // Page 2 shows: (180, 190) is the lipstick icon, not the hair icon of page 1.
    showPage(2);
    advanceSeconds(1.5);
    tap(Point(180, 190));
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kLipstick), 1);
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kHair), 0);
    advanceSeconds(1.5);

    // A second tap on the open tray's icon does nothing at all.
    AudioEngine::shared().clearEvents();
    tap(Point(180, 190));
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(studio->isTouchEnabled());

    // Taps between 0.1 s and 1.4 s after an icon tap reach no icon.
    tap(Point(550, 190));
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kEyeani), 1);
    advanceSeconds(0.5);
    AudioEngine::shared().clearEvents();
    tap(Point(180, 190));
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kLipstick), 0);

    // A tray still sliding in cannot be opened again, even with its flag down.
    advanceSeconds(1.0);
    tap(Point(180, 190));
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kLipstick), 1);
    advanceSeconds(0.05);
    tap(Point(550, 190));  // before the scene touch goes off
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kEyeani), 1);
    advanceSeconds(1.5);
    ASSERT_EQ(studio->getTrayMenu(MakeUp_View::kEyeani)->numberOfRunningActions(), 0u);

    // Outside every icon nothing happens.
    AudioEngine::shared().clearEvents();
    tap(Point(384, 60));
    tap(Point(384, 600));
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(MakeUpTrayTest, ATrayStillSlidingIsNotOpenedAgain) {
    enterReady();
    showPage(2);
    advanceSeconds(1.5);
    tap(Point(180, 190));  // lipstick
    advanceSeconds(0.02);
    tap(Point(550, 190));  // lashes, inside the first 0.1 s
    advanceSeconds(0.02);
    AudioEngine::shared().clearEvents();
    tap(Point(180, 190));  // lipstick's flag is down but its menu still slides
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(studio->isTrayOpen(MakeUp_View::kEyeani), 1);
}

TEST_F(MakeUpTrayTest, TheOpenTrayScrollsBackToTheTopOnEveryOpening) {
    enterReady();
    openTray(MakeUp_View::kEyeani);
    tapItem(MakeUp_View::kEyeani, 1);  // scrolls far down the container
    ScrollView* tray = studio->getTray(MakeUp_View::kEyeani);
    EXPECT_NE(tray->getContentOffset(), Point(0, 0));
    openTray(MakeUp_View::kLipstick);
    openTray(MakeUp_View::kEyeani);
    EXPECT_EQ(tray->getContentOffset(), Point(0, 0));
}

TEST_F(MakeUpTrayTest, TheScreenshotLeavesOutTheTrayAndTheSidePanel) {
    enterReady();
    openTray(MakeUp_View::kLipstick);
    // The overlay finds the open tray and the side panel by their tags.
    EXPECT_EQ(studio->getChildByTag(makeup_tag), studio->getTray(MakeUp_View::kLipstick));
    EXPECT_EQ(studio->getChildByTag(11111), studio->getSidePanel());
    tap(Point(60, 960));
    advanceSeconds(1.1);
    const Point share = onScreen(studio->getSettingsOverlay()->getShareButton());
    tap(share);
    advanceFrames(1);
    EXPECT_TRUE(log().contains("Image Captured Successfully"));
    EXPECT_TRUE(studio->getTray(MakeUp_View::kLipstick)->isVisible());
    EXPECT_TRUE(studio->getSidePanel()->isVisible());

    // Where lipstick 9 and the side panel show, the picture has the backdrop.
    const Point at = onScreen(studio->getThumb(MakeUp_View::kLipstick, 9));
    Image picture;
    ASSERT_TRUE(picture.load(writableFolder() + "Image_Save.png")) << picture.error();
    ASSERT_EQ(picture.width(), 768);
    const auto x = static_cast<std::size_t>(at.x), y = static_cast<std::size_t>(1023 - at.y);
    const uint8_t* pixel = &picture.rgba()[(y * 768 + x) * 4];
    EXPECT_EQ(Color4(pixel[0], pixel[1], pixel[2], pixel[3]), Color4(0xb0, 0x50, 0x7a, 0xff));
    auto screen = renderFrame();
    EXPECT_NE(pixelAt(*screen, static_cast<int>(at.x), static_cast<int>(at.y)),
              Color4(0xb0, 0x50, 0x7a, 0xff));
}

}  // namespace
