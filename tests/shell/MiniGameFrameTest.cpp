/*
 * Checks what six mini-games have in common: a settings overlay on the layer, a back key that
 * answers only after a delay, a fade to the chooser, and creation that can fail. Most tests walk
 * the table in games(), whose rows hide the concrete class behind plain functions. They step
 * simulated time by hand and look at the running scene between steps, so the order of waits and
 * presses is part of what is checked. The globals RunningPhase and phase4_hint steer the scenes
 * and outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "dressup/DressUp.h"
#include "hairsalon/HairSalon.h"
#include "hiddenobjects/HiddenObj.h"
#include "kestrel/testing/Faults.h"
#include "makeup/MakeUp_View.h"
#include "sewing/sewingView.h"
#include "shell/LevelScreen.h"
#include "shell/ScrollLayer.h"
#include "shell/SettingPanel.h"
#include "spa/Spa_View.h"

using namespace kestrel;

namespace {

// What every mini-game has so far, whichever it is.
struct Game {
    const char* name;
    std::function<Scene*()> scene;
    std::function<Layer*()> create;
    std::function<SettingPanel*(Layer*)> overlay;
    int overlayZ;
    double backKeyAfter;  // seconds
    int phase;            // the chooser page it belongs to
};

// T needs static scene() and create() and a getSettingsOverlay(). The static_cast is unchecked, so
// overlay may be called only with a layer of the same row's class; another row's layer would be
// undefined behaviour.
template <class T>
Game game(const char* name, int z, double backKeyAfter, int phase) {
    return {name,
            [] { return T::scene(); },
            []() -> Layer* { return T::create(); },
            [](Layer* layer) { return static_cast<T*>(layer)->getSettingsOverlay(); },
            z,
            backKeyAfter,
            phase};
}

const std::vector<Game>& games() {
    static const std::vector<Game> all = {
        game<Spa_View>("spa", 20, 1.3, 1),
        game<MakeUp_View>("make-up", 20, 2.5, 2),
        game<HairSalon>("hair salon", 10000, 1.3, 3),
        game<DressUp>("dress-up", 20, 1.5, 4),
        game<sewingView>("sewing", 100, 1.3, 5),
        game<HiddenObj>("hidden objects", 20, 1.3, 6),
    };
    return all;
}

class MiniGameFrameTest : public ChooserFixture {
  protected:
    // The sewing scene as a replay opens it, without its instruction popup:
    // on a visit from the chooser its first back key closes the popup.
    void SetUp() override {
        ChooserFixture::SetUp();
        phase4_hint = 2;
    }
};

TEST_F(MiniGameFrameTest, EachCarriesTheSettingsOverlayAtItsOwnDepth) {
    for (const Game& g : games()) {
        Scene* scene = g.scene();
        // The count comes first because index 0 is read next. A failed ASSERT leaves the whole
        // test, so the games after it are not tried.
        ASSERT_EQ(scene->getChildren().size(), 1u) << g.name;
        auto* layer = dynamic_cast<Layer*>(scene->getChildren()[0]);
        ASSERT_NE(layer, nullptr) << g.name;
        SettingPanel* overlay = g.overlay(layer);
        ASSERT_NE(overlay, nullptr) << g.name;
        EXPECT_EQ(overlay->getParent(), layer) << g.name;
        EXPECT_EQ(overlay->getZOrder(), g.overlayZ) << g.name;
        EXPECT_EQ(layer->getPosition(), Point(0, 0)) << g.name;
    }
}

TEST_F(MiniGameFrameTest, TheBackKeyWaitsItsTimeThenFadesToTheChooser) {
    for (const Game& g : games()) {
        phase4_hint = 2;  // the chooser of the last round asked for the popup again
        auto* layer = enter<Layer>(g.scene());
        ASSERT_NE(layer, nullptr) << g.name;
        // Adding 0.5 before the cut rounds to the nearest frame: 1.3 s gives 78 even if the
        // product falls a hair short. The key must still be off after frame 77 and on after frame
        // 78.
        const int frames = static_cast<int>(g.backKeyAfter * 60 + 0.5);
        advanceFrames(frames - 1);
        EXPECT_FALSE(backKeyOn(layer)) << g.name;
        backKey();
        advanceFrames(1);
        EXPECT_EQ(runningLayer<Layer>(), layer) << g.name;
        EXPECT_TRUE(backKeyOn(layer)) << g.name;

        // No frame passes between the press and the check, so the press itself must stop the
        // sound.
        const auto voice = AudioEngine::shared().playEffect("voice.mp3", true);
        backKey();
        EXPECT_FALSE(AudioEngine::shared().isEffectPlaying(voice)) << g.name;
        EXPECT_FALSE(backKeyOn(layer)) << g.name;
        advanceFrames(1);
        ASSERT_NE(runningFade(), nullptr) << g.name;
        EXPECT_EQ(runningFade()->getDuration(), 1.5f) << g.name;
        EXPECT_NE(fadingInLayer<LevelScreen>(), nullptr) << g.name;
        // A second press during the fade changes nothing.
        backKey();
        advanceSeconds(1.6);
        auto* chooser = runningLayer<LevelScreen>();
        ASSERT_NE(chooser, nullptr) << g.name;
        EXPECT_FALSE(log().contains("scene change ignored")) << g.name;
    }
}

TEST_F(MiniGameFrameTest, FromTheChooserAndBackItOpensOnThePagePlayed) {
    for (const Game& g : games()) {
        RunningPhase = g.phase;
        auto* chooser = enter<LevelScreen>(LevelScreen::scene());
        ASSERT_NE(chooser, nullptr);
        advanceSeconds(0.2);
        tap(Point(384, 537));
        // The wait includes the row's own key delay, 3.4 s in all for the spa, so that the press
        // below finds the key on.
        advanceSeconds(0.5 + 1.6 + g.backKeyAfter);
        auto* played = runningLayer<Layer>();
        ASSERT_NE(played, nullptr) << g.name;
        EXPECT_NE(g.overlay(played), nullptr) << g.name;
        if (g.phase == 5) {
            backKey();  // the sewing instructions close; the key answers again 1 s later
            advanceSeconds(1.1);
        }
        backKey();
        advanceSeconds(1.7);
        auto* back = runningLayer<LevelScreen>();
        ASSERT_NE(back, nullptr) << g.name;
        EXPECT_EQ(back->getScrollLayer()->getCurrentPage(), g.phase) << g.name;
        advanceSeconds(1.6);  // let the chooser's own schedules settle
    }
}

TEST_F(MiniGameFrameTest, TheSewingSceneNamesItsOverlayAndStopsItsTimersOnTheBackKey) {
    auto* sewing = enter<sewingView>(sewingView::scene());
    ASSERT_NE(sewing, nullptr);
    EXPECT_EQ(setting_pane, sewing->getSettingsOverlay());
    advanceSeconds(1.3);
    // Puts a timer on the layer, as an empty list after the press would otherwise prove nothing.
    sewing->schedule(timerSelector(&sewingView::start_key), 0.5f);
    ASSERT_FALSE(timersOf(sewing).empty());
    backKey();
    EXPECT_TRUE(timersOf(sewing).empty());
    advanceSeconds(1.7);
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr);
    advanceFrames(1);
    EXPECT_EQ(setting_pane, nullptr);
}

TEST_F(MiniGameFrameTest, CreateGivesNothingWhenTheLayerCannotStart) {
    for (const Game& g : games()) {
        // One failure is armed per call, so it is armed again before scene(). The scene itself
        // must still come back, only without a child, since it is dereferenced.
        kestrel::testing::failNextLayerInits(1);
        EXPECT_EQ(g.create(), nullptr) << g.name;
        kestrel::testing::failNextLayerInits(1);
        EXPECT_TRUE(g.scene()->getChildren().empty()) << g.name;
    }
}

}  // namespace
