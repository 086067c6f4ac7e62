/*
 * Drives the level chooser through simulated frames, touches and back-key presses, and checks what
 * it builds, plays, logs, asks of the host and opens next. A test enters through enterChooser, or
 * through enterAndSettle when the entry's own records would get in the way, then steps time at 60
 * frames a second, so frame counts and seconds mix freely. Globals such as RunningPhase and
 * isOpenMultiLanguage carry state in and out of the screen: a test sets them before entry and
 * reads them after a tap. Timers started at entry keep running during the settling time, which
 * matters wherever the ad at 1.5 s is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "dressup/DressUp.h"
#include "hairsalon/HairSalon.h"
#include "hiddenobjects/HiddenObj.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/testing/Faults.h"
#include "makeup/MakeUp_View.h"
#include "sewing/sewingView.h"
#include "shell/GoogleAnalytics.h"
#include "shell/LevelScreen.h"
#include "shell/Main_Screen.h"
#include "shell/ScrollLayer.h"
#include "spa/Spa_View.h"

using namespace kestrel;
using Kind = AudioEngine::Event::Kind;

namespace {

// The middle of the 768-wide screen, so a tap here lands on whichever page the carousel has
// centred, not on one fixed level.
const Point kCentrePicture(384, 537);
const Point kBackButton(70, 960);

class LevelScreenTest : public ChooserFixture {
  protected:
    // Borrowed pointer, replaced at each entry; a test that enters twice must read its children
    // again through the new value.
    LevelScreen* chooser = nullptr;

    void enterChooser() {
        chooser = enter<LevelScreen>(LevelScreen::scene());
        // A fatal assertion in a helper leaves the helper, not the test that called it, so after a
        // failure here the test still runs on with a null chooser.
        ASSERT_NE(chooser, nullptr);
    }
    // Entered, with the carousel on its page and ready to drag.
    void enterAndSettle() {
        // Uses up 12 frames of the entry timeline: after this helper the ad and the More button
        // are 1.3 s away, not 1.5 s.
        enterChooser();
        advanceSeconds(0.2);
        // Sounds, host calls and log lines of the entry are dropped here, so that later checks can
        // compare whole lists, not search them.
        AudioEngine::shared().clearEvents();
        clearHost();
        log().clear();
    }
    void swipe(float fromX, float toX) { slide(Point(fromX, 537), Point(toX, 537)); }
    // The sparkle built at entry is a particle effect too; the z-order of 10000 tells a tap's
    // burst from it.
    std::vector<ParticleSystem*> bursts() const {
        std::vector<ParticleSystem*> found;
        for (Node* child : chooser->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child))
                if (child->getZOrder() == 10000) found.push_back(p);
        return found;
    }
    // Adds each item's enabled state as 0 or 1, so the result runs from 0, once a level is chosen,
    // to 6 while the choice is open. Pages count from 1.
    int levelsEnabled() const {
        int n = 0;
        for (int page = 1; page <= 6; ++page) n += chooser->getLevelItem(page)->isEnabled();
        return n;
    }
};

TEST_F(LevelScreenTest, BuildsTheScreenInOrder) {
    enterChooser();
    const auto& children = chooser->getChildren();
    // Fatal on purpose: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(children.size(), 6u);
    EXPECT_NE(dynamic_cast<GoogleAnalytics*>(children[0]), nullptr);
    EXPECT_EQ(children[1], chooser->getBackground());
    EXPECT_EQ(children[2], chooser->getRing());
    EXPECT_EQ(children[3], chooser->getSparkle());
    EXPECT_EQ(children[4], chooser->getScrollLayer());
    EXPECT_EQ(children[5], chooser->getBackMenu());

    EXPECT_EQ(chooser->getBackground()->getTexture()->name(), "level_screen_bg.png");
    EXPECT_EQ(chooser->getBackground()->getPosition(), Point(384, 512));
    EXPECT_EQ(chooser->getRing()->getTexture()->name(), "round.png");
    EXPECT_EQ(chooser->getRing()->getPosition(), Point(384, 512));
    EXPECT_EQ(chooser->getSparkle()->descriptionFile(), "shine_level.plist");
    EXPECT_EQ(chooser->getSparkle()->getPosition(), Point(384, 512));
    EXPECT_TRUE(chooser->getSparkle()->isActive());

    ScrollLayer* carousel = chooser->getScrollLayer();
    ASSERT_EQ(carousel->getItemCount(), 6);
    EXPECT_EQ(carousel->getTouchRect(), Rect(0, 0, 768, 1024));
    for (int page = 1; page <= 6; ++page) {
        MenuItemImage* item = chooser->getLevelItem(page);
        // The carousel counts from 0 while pages and tags count from 1: page 3 is item 2, has tag
        // 3 and shows level_3.png.
        EXPECT_EQ(carousel->getItem(page - 1), item) << page;
        EXPECT_EQ(item->getTag(), page);
        EXPECT_EQ(normalPictureOf(item), "level_" + std::to_string(page) + ".png");
    }

    Menu* backMenu = chooser->getBackMenu();
    EXPECT_EQ(backMenu->getZOrder(), 1000);
    EXPECT_EQ(backMenu->getPosition(), Point(0, 0));
    MenuItemImage* back = chooser->getBackItem();
    EXPECT_EQ(back->getParent(), backMenu);
    EXPECT_EQ(back->getTag(), 10);
    EXPECT_EQ(back->getPosition(), kBackButton);
    EXPECT_EQ(normalPictureOf(back), "Setting_Previous.png");
    EXPECT_EQ(back->getScaleX(), 1);
    // The resting shape is 1 x 0.9, not square; it is also the shape each beat of the pulse
    // returns to.
    EXPECT_EQ(back->getScaleY(), 0.9f);
    EXPECT_EQ(chooser->getAnchorPoint(), Point(0.5f, 1.0f));
    EXPECT_EQ(chooser->getPosition(), Point(0, 0));
    EXPECT_TRUE(chooser->isTouchEnabled());
}

TEST_F(LevelScreenTest, TheRingTurnsAndTheBackButtonPulsesForever) {
    enterChooser();
    advanceSeconds(2.5);
    // The ring turns 36 degrees a second: 90 after 2.5 s, 360 after 10 s. The angle is not
    // wrapped, so 15 s gives 540.
    EXPECT_NEAR(chooser->getRing()->getRotation(), 90, 0.01);
    advanceSeconds(7.5);
    EXPECT_NEAR(chooser->getRing()->getRotation(), 360, 0.01);
    advanceSeconds(5);
    EXPECT_NEAR(chooser->getRing()->getRotation(), 540, 0.01);

    // Scale to 0.9 in 0.2 s, to 1 x 0.9 in 0.1 s, a second's rest: 1.3 s a beat.
    enterChooser();
    MenuItemImage* back = chooser->getBackItem();
    advanceSeconds(0.2);
    EXPECT_NEAR(back->getScaleX(), 0.9, 1e-4);
    EXPECT_NEAR(back->getScaleY(), 0.9, 1e-4);
    advanceSeconds(0.1);
    EXPECT_NEAR(back->getScaleX(), 1.0, 1e-4);
    // This is 1.4 s after entry, 0.1 s into the second beat, where the scale is about 0.95.
    // Another 0.1 s brings it back to 0.9.
    advanceSeconds(1.1);
    EXPECT_LT(back->getScaleX(), 0.99);
    advanceSeconds(0.1);
    EXPECT_NEAR(back->getScaleX(), 0.9, 1e-4);
}

TEST_F(LevelScreenTest, EntryTimelineAdAndMoreButtonAfterOneAndAHalfSeconds) {
    // Both globals start away from the values entry gives them, so the checks below prove that
    // entry resets them.
    phase4_hint = 2;
    isOpenMultiLanguage = 1;
    enterChooser();
    EXPECT_EQ(phase4_hint, 1);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"mainScreenFalse"});
    EXPECT_TRUE(log().contains("VelvetineLevelScreen"));
    EXPECT_FALSE(backKeyOn(chooser));

    // 89 frames are one short of 1.5 s, which pins the moment to a single frame.
    advanceFrames(89);
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"mainScreenFalse"});
    EXPECT_FALSE(backKeyOn(chooser));
    // Pressed while the back key is still off. The press must be lost, not stored, so the chooser
    // is still running when the key comes on a frame later.
    backKey();
    advanceFrames(1);  // 1.5 s
    EXPECT_EQ(runningLayer<LevelScreen>(), chooser);
    EXPECT_EQ(hostMethods(),
              (std::vector<std::string>{"mainScreenFalse", "showInterstitialAd", "showMore"}));
    EXPECT_TRUE(backKeyOn(chooser));

    // A repeating timer would have fired again by now; the counts of one show that the step
    // happens once per entry.
    advanceSeconds(5);
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
    EXPECT_EQ(hostCount("showMore"), 1);
}

TEST_F(LevelScreenTest, TheBackKeyFromOneAndAHalfSecondsStopsTheSoundsAndFadesToTheTitle) {
    enterChooser();
    advanceSeconds(1.5);
    // A looping effect stays audible until something stops it, so its silence after the key press
    // must come from the handler.
    const auto loop = AudioEngine::shared().playEffect("sewing machine tap.mp3", true);
    backKey();
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(loop));
    EXPECT_FALSE(backKeyOn(chooser));
    // The scene change takes effect on the next frame; before that the chooser is still the
    // running scene.
    advanceFrames(1);
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_EQ(runningFade()->getDuration(), 1.5f);
    EXPECT_NE(fadingInLayer<Main_Screen>(), nullptr);
    advanceSeconds(1.6);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

TEST_F(LevelScreenTest, OpensOnThePageOfTheMiniGamePlayedLast) {
    struct Case {
        int phase;
        float x;
    };
    // Pages lie 384 apart and the carousel moves left, so x is -384 times the page less one: page
    // 4 gives -3 x 384 = -1152.
    const Case cases[] = {{1, 0}, {2, -384}, {4, -1152}, {6, -1920}};
    for (const Case& c : cases) {
        RunningPhase = c.phase;
        // Held at 1 while RunningPhase varies, which shows that the opening page follows
        // RunningPhase and not Which_Page.
        Which_Page = 1;
        enterChooser();
        ScrollLayer* carousel = chooser->getScrollLayer();
        EXPECT_EQ(carousel->getCurrentPage(), c.phase);
        advanceFrames(1);
        EXPECT_EQ(carousel->getPositionX(), c.x) << c.phase;
        MenuItemImage* centred = chooser->getLevelItem(c.phase);
        EXPECT_EQ(centred->getScaleX(), 0.9f) << c.phase;
        EXPECT_EQ(centred->getScaleY(), 0.9f) << c.phase;
    }
}

TEST_F(LevelScreenTest, ATapOnTheCentredPictureOpensItsMiniGameHalfASecondLater) {
    const std::vector<int> pages = {1, 2, 3, 4, 5, 6};
    for (int page : pages) {
        // Opening on the wanted page lets the same tap point reach a different picture in each
        // round.
        RunningPhase = page;
        enterAndSettle();
        tap(kCentrePicture);
        const std::string p = "page " + std::to_string(page);

        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"particle.mp3"}) << p;
        EXPECT_TRUE(log().contains("value of currenrt scren is=" + std::to_string(page))) << p;
        const auto found = bursts();
        ASSERT_EQ(found.size(), 1u) << p;
        EXPECT_EQ(found[0]->descriptionFile(), "Tool_Completion_Particle.plist");
        EXPECT_EQ(found[0]->getPosition(), Point(384, 512)) << p;
        EXPECT_TRUE(found[0]->isActive()) << p;
        // Disabling the whole set of pictures is what keeps a second tap from choosing again
        // during the half second.
        EXPECT_EQ(levelsEnabled(), 0) << p;
        EXPECT_EQ(RunningPhase, page);
        EXPECT_EQ(isOpenMultiLanguage, 1);
        EXPECT_FALSE(backKeyOn(chooser)) << p;
        // The back button stays enabled, unlike the pictures, so being disabled is not what keeps
        // it from acting after a choice.
        EXPECT_TRUE(chooser->getBackItem()->isEnabled()) << p;

        advanceFrames(29);
        EXPECT_EQ(hostCount("hideMore"), 0) << p;
        EXPECT_EQ(runningLayer<LevelScreen>(), chooser) << p;
        advanceFrames(1);
        // The chooser's own call comes first; the mini-game's build may make its own.
        ASSERT_FALSE(hostMethods().empty()) << p;
        EXPECT_EQ(hostMethods().front(), "hideMore") << p;
        ASSERT_NE(runningFade(), nullptr) << p;
        EXPECT_EQ(runningFade()->getDuration(), 1.5f);
        // Kept while the fade runs, so that the scene left running afterwards can be compared with
        // the one the fade brought in.
        Scene* incoming = runningFade()->getIncomingScene();
        switch (page) {
            case 1:
                EXPECT_NE(layerOf<Spa_View>(incoming), nullptr);
                break;
            case 2:
                EXPECT_NE(layerOf<MakeUp_View>(incoming), nullptr);
                break;
            case 3:
                EXPECT_NE(layerOf<HairSalon>(incoming), nullptr);
                break;
            case 4:
                EXPECT_NE(layerOf<DressUp>(incoming), nullptr);
                break;
            case 5:
                EXPECT_NE(layerOf<sewingView>(incoming), nullptr);
                break;
            case 6:
                EXPECT_NE(layerOf<HiddenObj>(incoming), nullptr);
                break;
        }
        advanceSeconds(1.6);
        EXPECT_EQ(Director::shared().getRunningScene(), incoming) << p;
        EXPECT_FALSE(log().contains("scene change ignored")) << p;
    }
}

TEST_F(LevelScreenTest, TheTypicalRoadSwipeToTheMakeUpPageAndTapIt) {
    enterAndSettle();
    // A drag of 200 to the left moves on from page 1 to page 2.
    swipe(600, 400);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"play button.mp3"});
    advanceSeconds(0.5);
    EXPECT_EQ(chooser->getScrollLayer()->getCurrentPage(), 2);
    tap(kCentrePicture);
    EXPECT_EQ(RunningPhase, 2);
    advanceSeconds(0.5);
    EXPECT_NE(fadingInLayer<MakeUp_View>(), nullptr);
}

TEST_F(LevelScreenTest, TwoQuickTapsOpenTheMiniGameOnce) {
    RunningPhase = 3;
    enterAndSettle();
    tap(kCentrePicture);
    // The taps fall at frames 0, 3 and 6, well inside the 30-frame wait, so the later ones meet a
    // chooser that is still running.
    advanceFrames(3);
    tap(kCentrePicture);
    advanceFrames(3);
    tap(kCentrePicture);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"particle.mp3"});
    EXPECT_EQ(bursts().size(), 1u);
    EXPECT_EQ(log().count("value of currenrt scren is="), 1u);
    advanceSeconds(0.6);
    EXPECT_NE(fadingInLayer<HairSalon>(), nullptr);
    EXPECT_EQ(hostCount("hideMore"), 1);
    EXPECT_FALSE(log().contains("scene change ignored"));
}

TEST_F(LevelScreenTest, ANearTapOnASidePictureOpensNothing) {
    enterAndSettle();
    // A drag that ends at x 700 leaves its last move there, so that a still
    // tap at 700 on the right-hand neighbour passes the menu.
    swipe(400, 700);
    advanceSeconds(0.6);
    AudioEngine::shared().clearEvents();
    log().clear();
    tap(Point(700, 537));
    // The tap is handled and logged with the centred page, 1, although the finger is on the
    // neighbour.
    EXPECT_TRUE(log().contains("value of currenrt scren is=1"));
    const auto found = bursts();
    ASSERT_EQ(found.size(), 1u);
    // The burst is still created, but so far off the screen that nobody sees it; no sound, lock or
    // phase change goes with it.
    EXPECT_EQ(found[0]->getPosition(), Point(100000, 100000));
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(levelsEnabled(), 6);
    EXPECT_EQ(RunningPhase, 1);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    // Twice the half-second wait, so a mini-game started by mistake would show by now.
    advanceSeconds(1.0);
    EXPECT_EQ(runningLayer<LevelScreen>(), chooser);
    EXPECT_EQ(chooser->getScrollLayer()->getCurrentPage(), 1);
    EXPECT_EQ(chooser->getScrollLayer()->getPositionX(), 0);
    EXPECT_EQ(hostCount("hideMore"), 0);
}

TEST_F(LevelScreenTest, AfterTheChoiceTheCarouselIgnoresDrags) {
    enterAndSettle();
    tap(kCentrePicture);
    log().clear();
    // A drag this long would otherwise turn the page.
    swipe(600, 300);
    advanceFrames(10);
    EXPECT_EQ(chooser->getScrollLayer()->getPositionX(), 0);
    EXPECT_EQ(chooser->getScrollLayer()->getCurrentPage(), 1);
    EXPECT_FALSE(log().contains("POSX*600"));
}

TEST_F(LevelScreenTest, TheBackButtonClicksAndFadesToTheTitleAfterAShortPause) {
    enterAndSettle();
    const auto loop = AudioEngine::shared().playEffect("sewing machine tap.mp3", true);
    // Drops the event of starting the loop, so that the two events left belong to the tap.
    AudioEngine::shared().clearEvents();
    tap(kBackButton);
    const auto& events = AudioEngine::shared().events();
    ASSERT_EQ(events.size(), 2u);
    // The order matters: stopping the effects after the click would cut off the click itself.
    EXPECT_EQ(events[0].kind, Kind::EffectStopAll);
    EXPECT_EQ(events[1].kind, Kind::EffectPlay);
    EXPECT_EQ(events[1].file, "Other button.mp3");
    EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(loop));
    // Its squash runs beside the pulse.
    EXPECT_EQ(chooser->getBackItem()->numberOfRunningActions(), 2u);
    advanceSeconds(0.2);
    EXPECT_NEAR(chooser->getBackItem()->getScaleX(), 0.9, 1e-4);

    // With the 12 frames above this makes 17 after the tap; the fade begins on the 18th, at 0.3 s.
    advanceFrames(5);
    EXPECT_EQ(runningLayer<LevelScreen>(), chooser);
    advanceFrames(1);
    ASSERT_NE(runningFade(), nullptr);
    EXPECT_NE(fadingInLayer<Main_Screen>(), nullptr);
    EXPECT_EQ(runningFade()->getDuration(), 1.5f);
}

TEST_F(LevelScreenTest, TheFirstWayOutChosenIsTheOneTaken) {
    // A mini-game chosen, then the back button in the half second.
    enterAndSettle();
    tap(kCentrePicture);
    advanceFrames(6);
    // Lands 0.1 s into the mini-game's half-second wait. The missing click in the list below shows
    // that the button was refused.
    tap(kBackButton);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"particle.mp3"});
    advanceSeconds(0.5);
    EXPECT_NE(fadingInLayer<Spa_View>(), nullptr);
    EXPECT_FALSE(log().contains("scene change ignored"));
    // Lets the 1.5 s fade finish before the next entry replaces the scene.
    advanceSeconds(1.6);

    // The back button, then the centred picture before the title comes.
    enterAndSettle();
    tap(kBackButton);
    advanceFrames(6);
    tap(kCentrePicture);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Other button.mp3"});
    // The late tap leaves no trace of a choice: pictures enabled and the flag still 0.
    EXPECT_EQ(levelsEnabled(), 6);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    advanceSeconds(0.5);
    EXPECT_NE(fadingInLayer<Main_Screen>(), nullptr);
    EXPECT_FALSE(log().contains("scene change ignored"));
    advanceSeconds(1.6);

    // A mini-game chosen just before the ad: the back key stays off.
    enterChooser();
    clearHost();
    // Measured from entry, since enterChooser does no settling. The tap comes 0.1 s before the
    // step that would normally turn the back key on.
    advanceSeconds(1.4);
    tap(kCentrePicture);
    advanceSeconds(0.2);
    EXPECT_EQ(hostCount("showInterstitialAd"), 1);
    EXPECT_FALSE(backKeyOn(chooser));
    backKey();
    advanceSeconds(0.4);
    EXPECT_NE(fadingInLayer<Spa_View>(), nullptr);
}

TEST_F(LevelScreenTest, AQuickChoiceKeepsTheMoreButtonHiddenWhenTheAdComesDuringTheFade) {
    enterAndSettle();
    tap(kCentrePicture);
    advanceSeconds(0.5);
    ASSERT_NE(fadingInLayer<Spa_View>(), nullptr);
    // The chooser's call, then the spa's build switches the popup off and
    // hides the button too.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"hideMore", "mainScreenFalse", "hideMore"}));
    // 1.5 s after entry, while the fade still runs the chooser.
    advanceSeconds(0.9);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"hideMore", "mainScreenFalse", "hideMore",
                                                       "showInterstitialAd"}));
    advanceSeconds(1.0);
    EXPECT_NE(runningLayer<Spa_View>(), nullptr);
    EXPECT_EQ(hostCount("showMore"), 0);
}

TEST_F(LevelScreenTest, TouchesOffThePicturesAreKeptAndLogged) {
    enterAndSettle();
    tap(Point(100, 100));
    EXPECT_EQ(chooser->getTouchPoint(), Point(100, 100));
    EXPECT_TRUE(log().contains("\n100.000000*POSX,100.000000*POSY"));
    touchDown(Point(50, 60));
    // The kept point follows both the press and the move, not just the place where the touch
    // began.
    EXPECT_EQ(chooser->getTouchPoint(), Point(50, 60));
    touchMove(Point(55, 65));
    EXPECT_EQ(chooser->getTouchPoint(), Point(55, 65));
    touchUp(Point(55, 65));
}

TEST_F(LevelScreenTest, CreateGivesNothingWhenTheLayerCannotStart) {
    kestrel::testing::failNextLayerInits(1);
    EXPECT_EQ(LevelScreen::create(), nullptr);
    // The first create used up the single failure, so it is armed again. A caller of scene() then
    // gets a scene that is not null but has no chooser in it.
    kestrel::testing::failNextLayerInits(1);
    Scene* scene = LevelScreen::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
