/*
 * Tests the settings overlay of the mini-games: a gear that fans out a home, a sound and a share
 * button, and what each of these does. build() puts a panel on a fresh game layer and runs it; the
 * tests then tap buttons at their current place, advance the clock by frames and read back
 * positions, enabled states, audio events and calls to the host. The share tests add coloured
 * layers to the game, so that single pixels of the saved picture tell which nodes were drawn.
 * Since sound_flag, RunningPhase and the tray tags are globals, a test sets the ones it depends on
 * before building.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/Image.h"
#include "kestrel/LayerColor.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Paths.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/TransitionScene.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"
#include "shell/RoundFadeTransition.h"
#include "shell/SettingPanel.h"

using namespace kestrel;
using Kind = AudioEngine::Event::Kind;

namespace {

// Where all four buttons lie while the fan is closed.
const Point kRest(60, 960);
// 60 + 110 x 0.97, 1.84 and 2.715 for the 110-unit gear of the content set.
const float kHomeX = static_cast<float>(60.0 + 110.0 * 0.97);
// The results are 166.7 for home, 262.4 for sound and 358.65 for share, worked out in double and
// narrowed to float once.
const float kSoundX = static_cast<float>(60.0 + 110.0 * 1.84);
const float kShareX = static_cast<float>(60.0 + 110.0 * 2.715);

class SettingPanelTest : public ComponentFixture {
  protected:
    // Both pointers refer to the latest build(); a test that builds again must not use the earlier
    // values.
    MiniGameLayer* game = nullptr;  // the mini-game's layer
    SettingPanel* panel = nullptr;

    // Can be called repeatedly within a test, each time replacing the running scene. The default z
    // of 20 keeps the panel above the layers the tests add, which use -1 to 3.
    void build(int z = 20) {
        game = MiniGameLayer::create();
        panel = SettingPanel::create();
        ASSERT_NE(panel, nullptr);
        game->addChild(panel, z);
        runLayer(game);
        // A scene that replaces another one comes in at the next frame.
        if (!game->isRunning()) advanceFrames(1);
    }
    void tapButton(MenuItemImage* button) {
        // A button's position is relative to its menu, while a tap needs world coordinates.
        // Reading it at the tap also hits a button that is still moving.
        const Point at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at);
    }
    void openAndWait() {
        tapButton(panel->getGearButton());
        // A little more than the second after which the fan's buttons become enabled.
        advanceSeconds(1.1);
    }
    std::vector<MenuItemImage*> fan() const {
        return {panel->getHomeButton(), panel->getSoundButton(), panel->getShareButton()};
    }
    static int clicks() {
        int n = 0;
        // The comparison adds 0 or 1. The count covers the events recorded since they were last
        // cleared, so tests that clear them count from there.
        for (const auto& e : audioEvents(Kind::EffectPlay)) n += e.file == "Other button.mp3";
        return n;
    }
};

TEST_F(SettingPanelTest, TheGearRestsOnTopOfThreeDisabledButtons) {
    build();
    Menu* menu = panel->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), panel);
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    ASSERT_EQ(menu->getChildrenCount(), 4u);
    // The gear, 1000, is the last child and so is drawn over the others. The menu offers a tap to
    // the enabled buttons in this order, which is why the three below must be disabled while they
    // share the gear's place.
    const int order[] = {1001, 1002, 1003, 1000};
    for (int i = 0; i < 4; ++i) {
        auto* button = static_cast<MenuItemImage*>(menu->getChildren()[i]);
        SCOPED_TRACE(button->getTag());
        EXPECT_EQ(button->getTag(), order[i]);
        EXPECT_EQ(button->getPosition(), kRest);
        EXPECT_EQ(button->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 0.9f);
        EXPECT_EQ(button->isEnabled(), button->getTag() == 1000);
    }
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->getGearButton()->boundingBox().size.width, 110);
    // The overlay takes touches all at once, and never swallows them.
    const auto found = registrationsOf(panel);
    ASSERT_FALSE(found.empty());
    EXPECT_FALSE(found[0].targeted);
}

TEST_F(SettingPanelTest, TheSoundButtonShowsTheSetting) {
    // Only 1 means on; 5 stands for any other value and must show the same picture as 0.
    for (int flag : {1, 0, 5}) {
        SCOPED_TRACE(flag);
        sound_flag = flag;
        build();
        auto* normal = dynamic_cast<Sprite*>(panel->getSoundButton()->getNormalImage());
        auto* selected = dynamic_cast<Sprite*>(panel->getSoundButton()->getSelectedImage());
        ASSERT_TRUE(normal && selected);
        const std::string expected = flag == 1 ? "sound_on_Setting.png" : "sound_off_Setting.png";
        EXPECT_EQ(normal->getTexture()->name(), expected);
        EXPECT_EQ(selected->getTexture()->name(), expected);
        advanceFrames(1);
    }
}

TEST_F(SettingPanelTest, TheGearFansTheButtonsOutAndEnablesThemAfterASecond) {
    build();
    tapButton(panel->getGearButton());
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(clicks(), 1);
    for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());
    // 59 frames are 0.983 s, just short of the second; the next frame completes it. The buttons
    // have to arrive and become enabled in that same frame.
    advanceFrames(59);
    for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());
    advanceFrames(1);
    EXPECT_EQ(panel->getHomeButton()->getPosition(), Point(kHomeX, 960));
    EXPECT_EQ(panel->getSoundButton()->getPosition(), Point(kSoundX, 960));
    EXPECT_EQ(panel->getShareButton()->getPosition(), Point(kShareX, 960));
    for (MenuItemImage* b : fan()) EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(panel->getGearButton()->isEnabled());
    EXPECT_EQ(panel->getGearButton()->getPosition(), kRest);
}

// Opens the fan, closes it half a second later while the buttons are still moving, and then waits
// well past the time at which the first tap would have enabled them.
TEST_F(SettingPanelTest, TwoQuickGearTapsLeaveTheFanClosedForGood) {
    build();
    tapButton(panel->getGearButton());
    // Kept now, because the second tap starts a click with an id of its own.
    const unsigned firstClick = panel->getClickId();
    advanceSeconds(0.5);
    const float halfWay = panel->getShareButton()->getPositionX();
    EXPECT_GT(halfWay, kRest.x);
    tapButton(panel->getGearButton());
    EXPECT_FALSE(panel->isOpen());
    // The first click is cut by the second.
    const auto stops = audioEvents(Kind::EffectStop);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back().id, firstClick);
    EXPECT_EQ(clicks(), 2);
    // The pending enabling has to be cancelled by the closing tap. Left running, it would enable
    // three buttons that lie under the gear and take its taps.
    EXPECT_TRUE(timersOf(panel).empty());
    advanceSeconds(0.5);
    // Further left than at the second tap: the button turns round where it is instead of finishing
    // its way out first.
    EXPECT_LT(panel->getShareButton()->getPositionX(), halfWay);
    advanceSeconds(2.0);
    for (MenuItemImage* b : fan()) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->getPosition(), kRest);
    }
}

TEST_F(SettingPanelTest, OpeningAnOpenFanReplaysTheClickAndRestartsTheMoves) {
    build();
    openAndWait();
    // Leaves a scale behind that opening has to put back to 1 across and 0.9 up.
    panel->getHomeButton()->setScale(1.1f);  // the finales pulse it
    panel->OpenSettingPannel();
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(panel->getHomeButton()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel->getHomeButton()->getScaleY(), 0.9f);
    for (MenuItemImage* b : fan()) {
        EXPECT_FALSE(b->isEnabled());
        // One action means the old move was replaced; a second one would show that moves pile up
        // with repeated opening.
        EXPECT_EQ(b->numberOfRunningActions(), 1u);
    }
    advanceSeconds(0.5);
    // Already where they are going: they stay.
    EXPECT_EQ(panel->getSoundButton()->getPosition(), Point(kSoundX, 960));
    advanceSeconds(0.5);
    for (MenuItemImage* b : fan()) EXPECT_TRUE(b->isEnabled());
}

// OpenSettingPannel() must leave the panel in the same state as a gear tap, so that the next gear
// tap closes the fan instead of opening it again.
TEST_F(SettingPanelTest, OpeningFromOutsideWorksLikeTheGear) {
    build();
    panel->OpenSettingPannel();
    EXPECT_TRUE(panel->isOpen());
    advanceSeconds(1.0);
    EXPECT_EQ(panel->getShareButton()->getPosition(), Point(kShareX, 960));
    EXPECT_TRUE(panel->getShareButton()->isEnabled());
    // A gear tap now closes it.
    tapButton(panel->getGearButton());
    EXPECT_FALSE(panel->isOpen());
    for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());
}

// Follows the home button from the tap to the chooser: first what happens at once, then the short
// delay, then the fade.
TEST_F(SettingPanelTest, HomeStopsEverySoundAndTheGamesTimersThenFadesToTheChooser) {
    build();
    // Gives the game a timer and an update to lose, and starts a looping effect that would
    // otherwise never end by itself.
    game->schedule(timerSelector(&MiniGameLayer::tickTimer), 0.1f);
    game->scheduleUpdate();
    const auto loop = AudioEngine::shared().playEffect("Spa_shower.mp3", true);
    openAndWait();
    const int callsBefore = game->timerCalls;
    // Shows that the timer was running. Without this, an unchanged count after the tap would prove
    // nothing.
    EXPECT_GT(callsBefore, 0);
    // Drops the gear's click, so that the first two events below belong to the home button.
    AudioEngine::shared().clearEvents();

    tapButton(panel->getHomeButton());
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(loop));
    const auto& events = AudioEngine::shared().events();
    ASSERT_GE(events.size(), 2u);
    // The order matters: if the click were played before everything is stopped, it would be
    // silenced too. The check on the click id below confirms that it survives.
    EXPECT_EQ(events[0].kind, Kind::EffectStopAll);
    EXPECT_EQ(events[1].kind, Kind::EffectPlay);
    EXPECT_EQ(events[1].file, "Other button.mp3");
    EXPECT_TRUE(AudioEngine::shared().isEffectPlaying(panel->getClickId()));
    EXPECT_TRUE(timersOf(game).empty());
    EXPECT_FALSE(game->isUpdateScheduled());
    EXPECT_FALSE(ValueForButtonTOuch);
    for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());

    // 35 frames are 0.583 s and 37 are 0.617 s, so the change begins about 0.6 s after the tap.
    // Until then the game stays on screen with its timers stopped.
    advanceFrames(35);
    EXPECT_EQ(game->timerCalls, callsBefore);
    EXPECT_FALSE(Director::shared().isInTransition());
    advanceFrames(2);
    EXPECT_TRUE(Director::shared().isInTransition());
    auto* fade = dynamic_cast<RoundFadeTransition*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getDuration(), 1.5f);
    // Longer than the fade of 1.5 s, so the chooser is the running scene and no longer wrapped in
    // the transition.
    advanceSeconds(1.6);
    ASSERT_FALSE(Director::shared().isInTransition());
    ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LevelScreen*>(runningScene()->getChildren()[0]), nullptr);
}

TEST_F(SettingPanelTest, TheSoundButtonSwitchesTheMusicAndLeavesTheEffectsAlone) {
    struct Case {
        int before, after;
        float volume;
        const char* picture;
    };
    // A flag of 1 turns to 0 and 0 turns to 1, with the volume and both pictures following.
    // Another value, here 3, is left as it is and ends up silent with the off picture.
    const Case cases[] = {
        {1, 0, 0.0f, "sound_off_Setting.png"},
        {0, 1, 1.0f, "sound_on_Setting.png"},
        {3, 3, 0.0f, "sound_off_Setting.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        sound_flag = c.before;
        build();
        // Neither of the volumes expected afterwards, so a tap that failed to set the volume would
        // be noticed in each case.
        AudioEngine::shared().setMusicVolume(0.1f);
        const auto voice = AudioEngine::shared().playEffect("time to make a new dress.mp3", false);
        openAndWait();
        // Removes the gear's click from the record; the single click counted below is that of the
        // sound button.
        AudioEngine::shared().clearEvents();
        tapButton(panel->getSoundButton());
        EXPECT_EQ(sound_flag, c.after);
        EXPECT_EQ(AudioEngine::shared().musicVolume(), c.volume);
        EXPECT_TRUE(AudioEngine::shared().isEffectPlaying(voice));
        EXPECT_TRUE(audioEvents(Kind::EffectStopAll).empty());
        EXPECT_TRUE(audioEvents(Kind::EffectVolume).empty());
        EXPECT_EQ(clicks(), 1);
        auto* normal = static_cast<Sprite*>(panel->getSoundButton()->getNormalImage());
        auto* selected = static_cast<Sprite*>(panel->getSoundButton()->getSelectedImage());
        EXPECT_EQ(normal->getTexture()->name(), c.picture);
        EXPECT_EQ(selected->getTexture()->name(), c.picture);
        EXPECT_EQ(panel->getSoundButton()->getTag(), 1002);
        EXPECT_EQ(panel->getSoundButton()->getPosition(), Point(kSoundX, 960));
    }
}

// The make-up studio's screen, as far as the share sees it: a background,
// its tray layer and the node tagged 11111.
class ShareTest : public SettingPanelTest {
  protected:
    // Four distinct colours, the game's own and the panel's aside, would be no help; three plainly
    // different ones are enough to tell from a pixel which layer is on top.
    const Color4 kBackground{200, 30, 30, 255};
    const Color4 kTray{30, 200, 30, 255};
    const Color4 kOther{30, 30, 200, 255};
    LayerColor* tray = nullptr;
    LayerColor* other = nullptr;

    void buildMakeUp() {
        // In phase 2 the share looks for the tag held in makeup_tag and for 11111, the two tags
        // given to the layers below. Both are set before the panel is built.
        RunningPhase = 2;
        makeup_tag = 50000;
        build();
        game->addChild(LayerColor::create(kBackground), -1);
        // The tray covers 0 to 200 both ways and the other layer 500 to 700 by 300 to 500, so
        // (100, 100) and (600, 400) fall in their middles.
        tray = LayerColor::create(kTray, 200, 200);
        tray->setPosition(0, 0);
        game->addChild(tray, 2, 50000);
        other = LayerColor::create(kOther, 200, 200);
        other->setPosition(500, 300);
        game->addChild(other, 3, 11111);
        advanceFrames(1);
    }
    std::string screenshotPath() const { return writableFolder() + "Image_Save.png"; }
};

// The picture is taken with the panel and both trays hidden, and all three must be visible again
// by the time the tap returns.
TEST_F(ShareTest, AShareSavesTheScreenWithoutTheOverlayAndTheTraysThenOpensTheSheet) {
    buildMakeUp();
    other->setVisible(false);  // visible again afterwards, whatever it was
    openAndWait();
    // Puts a texture in the cache that no node uses. It has to be gone after the share, which
    // shows that unused textures are dropped on the way.
    TextureCache::shared().addImage("level_1.png");
    tapButton(panel->getShareButton());

    Image image;
    ASSERT_TRUE(image.load(screenshotPath())) << image.error();
    EXPECT_EQ(image.width(), 768);
    EXPECT_EQ(image.height(), 1024);
    EXPECT_EQ(imagePixel(image, 100, 100), kBackground);  // where the tray is
    EXPECT_EQ(imagePixel(image, 600, 400), kBackground);  // where 11111 is
    EXPECT_EQ(imagePixel(image, 60, 960), kBackground);   // where the gear is
    EXPECT_EQ(imagePixel(image, 700, 800), kBackground);

    EXPECT_TRUE(tray->isVisible());
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(log().contains("Image Captured Successfully"));
    EXPECT_EQ(TextureCache::shared().textureForName("level_1.png"), nullptr);
    EXPECT_EQ(
        shareSheetCalls(),
        std::vector<std::string>{
            "host com/hollowmere/kestrel/jni/AndroidJNI.SaveImageAndroidJNI(\"Image_Save.png\")"});
    // One click for the gear and one for the share button.
    EXPECT_EQ(clicks(), 2);

    // No second share within the second.
    EXPECT_FALSE(panel->getShareButton()->isEnabled());
    tapButton(panel->getShareButton());
    EXPECT_EQ(shareSheetCalls().size(), 1u);
    // With no frame played since the share, 59 frames are still inside its second, and the 60th
    // ends it.
    advanceFrames(59);
    EXPECT_FALSE(panel->getShareButton()->isEnabled());
    advanceFrames(1);
    EXPECT_TRUE(panel->getShareButton()->isEnabled());
}

// The counterpart of the test above: the tray is found by its tag alone, so with another tag it is
// drawn, while 11111 is still left out.
TEST_F(ShareTest, TheScreenshotShowsWhatIsOnTheScreenOutsideTheTrays) {
    buildMakeUp();
    tray->setTag(7);  // not the tray the share looks for: it stays in the picture
    openAndWait();
    tapButton(panel->getShareButton());
    Image image;
    ASSERT_TRUE(image.load(screenshotPath()));
    EXPECT_EQ(imagePixel(image, 100, 100), kTray);
    EXPECT_EQ(imagePixel(image, 600, 400), kBackground);
}

// A share must work whichever of the expected nodes are there. Each case names the tags present in
// the scene and those that have to be absent from the picture.
TEST_F(ShareTest, TraysTheGameHasNotBuiltAreSkipped) {
    struct Case {
        int phase;
        std::vector<int> present;  // tags the scene holds
        std::vector<int> hidden;   // of those, absent from the picture
    };
    // Makes 12342 the current dress-up tray, the value that the fourth case places in the scene.
    DressupTag = 12342;
    // Phase 4 hides 4321, 1919191, 333 and the tag in DressupTag, but not 77. Phase 1 hides
    // nothing, not even the tags that phase 2 would hide.
    const Case cases[] = {
        {2, {}, {}},
        {2, {11111}, {11111}},
        {4, {4321, 1919191}, {4321, 1919191}},
        {4, {12342, 333, 77}, {12342, 333}},
        {1, {11111, 50000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        RunningPhase = c.phase;
        makeup_tag = 50000;
        build();
        game->addChild(LayerColor::create(kBackground), -1);
        std::vector<LayerColor*> nodes;
        for (std::size_t i = 0; i < c.present.size(); ++i) {
            LayerColor* node = LayerColor::create(kTray, 50, 50);
            // Places the squares side by side, 50 wide and 100 apart. The pixel read later is the
            // middle of each: the second one starts at x 100 and is read at (125, 525).
            node->setPosition(100.0f * i, 500);
            game->addChild(node, 1, c.present[i]);
            nodes.push_back(node);
        }
        advanceFrames(1);
        openAndWait();
        tapButton(panel->getShareButton());
        Image image;
        ASSERT_TRUE(image.load(screenshotPath()));
        for (std::size_t i = 0; i < c.present.size(); ++i) {
            const bool hidden =
                std::find(c.hidden.begin(), c.hidden.end(), c.present[i]) != c.hidden.end();
            EXPECT_EQ(imagePixel(image, 100 * static_cast<int>(i) + 25, 525),
                      hidden ? kBackground : kTray)
                << c.present[i];
            EXPECT_TRUE(nodes[i]->isVisible());
        }
        EXPECT_EQ(shareSheetCalls().size(), 1u);
        // The next case builds a new scene but keeps the same host, whose calls have to be counted
        // from zero again.
        clearHost();
    }
}

TEST_F(ShareTest, AShareWhoseFileCannotBeWrittenOpensNoSheet) {
    buildMakeUp();
    // A folder that cannot exist: its parent is a plain file.
    const std::string blocker = writableFolder() + "not-a-folder";
    // The stream is a temporary and closes at the end of the statement, so the file exists before
    // the folder is set.
    std::ofstream(blocker) << "x";
    Paths::setWritableFolder(blocker + "/");
    openAndWait();
    tapButton(panel->getShareButton());

    EXPECT_FALSE(std::filesystem::exists(blocker + "/Image_Save.png"));
    EXPECT_FALSE(log().contains("Image Captured Successfully"));
    EXPECT_TRUE(log().contains("Image not saved; the share sheet is not opened"));
    EXPECT_TRUE(shareSheetCalls().empty());
    // Enabled again at once rather than after a second, since no sheet was opened and the player
    // may want to retry.
    EXPECT_TRUE(panel->getShareButton()->isEnabled());
    EXPECT_TRUE(tray->isVisible());
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(panel->isVisible());

    // Once the folder can be written again, the next tap shares.
    Paths::setWritableFolder(writableFolder());
    // No time has passed since the failed share, so this tap also shows that the button really
    // works again and not only looks enabled.
    tapButton(panel->getShareButton());
    EXPECT_TRUE(std::filesystem::exists(screenshotPath()));
    EXPECT_EQ(shareSheetCalls().size(), 1u);
}

// The share button rests under the gear when the fan is closed, and the
// menu gives a tap to the first enabled button there: a share button enabled
// again after the fan closed would take every tap meant for the gear.
TEST_F(ShareTest, AFanClosedRightAfterAShareStillOpensAtTheGear) {
    struct Case {
        const char* what;
        double closeAfter;   // seconds from the share to the gear tap that closes
        double reopenAfter;  // seconds from that tap to the gear tap that opens
    };
    // The share would enable its button one second after the tap. The cases reopen the fan 1.1,
    // 3.5 and 0.6 seconds after it, that is after that moment twice and before it once.
    const Case cases[] = {
        {"closed at once, opened when the share would have come back", 0.0, 1.1},
        {"closed half-way, opened long after", 0.5, 3.0},
        {"closed and opened again within the share's second", 0.1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildMakeUp();
        openAndWait();
        // Leaves only this case's calls to the host, so that one call below means one share.
        clearHost();
        tapButton(panel->getShareButton());
        ASSERT_EQ(shareSheetCalls().size(), 1u);
        advanceSeconds(c.closeAfter);
        // Hits the gear, because the open fan has moved the other buttons away from the resting
        // place.
        tap(kRest);
        ASSERT_FALSE(panel->isOpen());
        advanceSeconds(c.reopenAfter);
        // Checked just before the gear is tapped again: an enabled share button would lie at the
        // same point and take the tap.
        EXPECT_FALSE(panel->getShareButton()->isEnabled());

        tap(kRest);
        EXPECT_TRUE(panel->isOpen());
        EXPECT_EQ(shareSheetCalls().size(), 1u);
        for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());
        // In the third case the share's second ends 0.4 s after the fan is reopened. At 0.9 s the
        // button must still be disabled, so only the new opening decides when it comes back.
        advanceSeconds(0.9);
        for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());
        advanceSeconds(0.1);
        for (MenuItemImage* b : fan()) EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(panel->getShareButton()->getPosition(), Point(kShareX, 960));
        advanceSeconds(1.0);
    }
}

// Hiding the menu must also keep it from taking touches, since a tap at the gear's place would
// otherwise open a fan that nobody can see.
TEST_F(SettingPanelTest, HiddenButtonsTakeNoTapsUntilShownAgain) {
    build();
    panel->SettingHide();
    EXPECT_FALSE(panel->getMenu()->isVisible());
    tapButton(panel->getGearButton());
    EXPECT_FALSE(panel->isOpen());
    panel->SettingShow();
    tapButton(panel->getGearButton());
    EXPECT_TRUE(panel->isOpen());
}

// EnabledPanel() and DisabledPanel() switch the three fan buttons without opening or closing
// anything, and enable_share_btn() brings back the share button alone.
TEST_F(SettingPanelTest, TheGearIsNeverDisabledAndTheFanCanBeSwitchedDirectly) {
    build();
    panel->EnabledPanel();
    for (MenuItemImage* b : fan()) EXPECT_TRUE(b->isEnabled());
    panel->DisabledPanel();
    for (MenuItemImage* b : fan()) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(panel->getGearButton()->isEnabled());
    panel->getShareButton()->setEnabled(false);
    panel->enable_share_btn();
    EXPECT_TRUE(panel->getShareButton()->isEnabled());
}

TEST_F(SettingPanelTest, TouchesAreOnlyNotedAndMovesLogged) {
    build();
    touchDown(Point(300, 200));
    EXPECT_EQ(panel->getTouchPoint(), Point(300, 200));
    // The logged values are rounded to the nearest whole number: 205.6 becomes 206, where cutting
    // off the decimals would give 205.
    touchMove(Point(310.4f, 205.6f));
    EXPECT_TRUE(log().contains("POSX*310,POSY*206"));
    touchUp(Point(320, 210));
    EXPECT_EQ(panel->getTouchPoint(), Point(320, 210));
}

}  // namespace
