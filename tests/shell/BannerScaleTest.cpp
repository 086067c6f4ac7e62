/*
 * Exercises ScaleMyView, through which the host passes a number as text and has the running scene
 * scaled vertically. The number plus one becomes ScalePixels, and the scale is ScalePixels plus
 * one, divided by 100: "89" gives 90 and then 0.91. The tests follow that value into the scene's
 * action, the log and the stored Scale_Ratio. Most need a launched game with a scene on stage,
 * which the first fixture provides; the second leaves the launch out.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ShellFixture.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/UserDefaults.h"
#include "shell/GameState.h"
#include "shell/Main_Screen.h"
#include "shell/NativeCallbacks.h"
#include "shell/SplashActivity.h"

using namespace kestrel;

namespace {

class BannerScaleTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        nativeInit();
        // Launching logs lines of its own; clearing them here lets the tests compare the complete
        // log of a call.
        log().clear();
    }
    float storedRatio() {
        // Reloading first shows what reached the file, not what is only in memory. The fallback of
        // -1 tells a missing key from a stored ratio.
        reloadDefaults();
        return UserDefaults::shared().getFloat("Scale_Ratio", -1);
    }
};

TEST_F(BannerScaleTest, TheHostsNumberScalesTheRunningSceneTowardsItsTop) {
    struct Case {
        const char* text;
        float pixels;
        float scale;
        const char* scaleLine;
        const char* viewLine;
    };
    const Case cases[] = {
        {"89", 90, 0.91f, "Scale : 0.910000", "89 View Scale"},
        {"99", 100, 1.01f, "Scale : 1.010000", "99 View Scale"},
        {"  49px", 50, 0.51f, "Scale : 0.510000", "49 View Scale"},
        // Text without digits counts as 0.
        {"abc", 1, 0.02f, "Scale : 0.020000", "0 View Scale"},
    };
    // The cases share one scene, so each starts from the scale the case before left. Their scales
    // all differ, so each one starts a new action.
    for (const Case& c : cases) {
        log().clear();
        NativeCallbacks::ScaleMyView(c.text);
        Scene* scene = runningScene();
        EXPECT_FLOAT_EQ(ScalePixels, c.pixels) << c.text;
        EXPECT_EQ(scene->getAnchorPoint(), Point(0.5f, 1.0f));
        // The scale line comes twice when the scale changes, and once when the scene already has
        // it, as the next test shows.
        EXPECT_EQ(logLines(), (std::vector<std::string>{c.scaleLine, c.scaleLine, c.viewLine}))
            << c.text;
        EXPECT_FLOAT_EQ(storedRatio(), c.scale) << c.text;
        // Half a second is enough for the action to end; before that the scale may still be on its
        // way.
        advanceSeconds(0.5);
        EXPECT_FLOAT_EQ(scene->getScaleY(), c.scale) << c.text;
        EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
        EXPECT_EQ(scene->numberOfRunningActions(), 0u);
    }
}

TEST_F(BannerScaleTest, TheScaleItAlreadyHasRunsNoActionAndStoresNothing) {
    NativeCallbacks::ScaleMyView("89");
    advanceSeconds(0.5);
    // A value that the call would not produce is planted in the store, so a write of 0.91 by the
    // second call would show.
    UserDefaults::shared().setFloat("Scale_Ratio", 0.25f);
    UserDefaults::shared().flush();
    log().clear();

    NativeCallbacks::ScaleMyView("89");
    EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(storedRatio(), 0.25f);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Scale : 0.910000", "89 View Scale"}));
}

TEST_F(BannerScaleTest, WithTheBannerOnTopTheSceneShrinksTowardsItsBottom) {
    UserDefaults::shared().setBool("Ad_Gravity_Bottom", false);
    NativeCallbacks::ScaleMyView("89");
    // Anchor y 0 holds the bottom edge in place, where 1 holds the top edge.
    EXPECT_EQ(runningScene()->getAnchorPoint(), Point(0.5f, 0.0f));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Scale :e 90.000000", "Scale : 0.910000",
                                                    "Scale : 0.910000", "89 View Scale"}));
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 0.91f);
}

TEST_F(BannerScaleTest, ASceneThatReplacesTheScaledOneStartsUnscaled) {
    NativeCallbacks::ScaleMyView("49");
    advanceSeconds(0.5);
    ASSERT_FLOAT_EQ(runningScene()->getScaleY(), 0.51f);
    // The button shows where the shrunken scene puts it.
    SplashActivity* splash = runningLayer<SplashActivity>();
    const Point onScreen = splash->convertToWorldSpace(splash->playSprite()->getPosition());
    // The scene shrinks towards its top at 1024, so the button's distance of 847 from there
    // becomes 431.97 and its height on screen goes from 177 to about 592.
    EXPECT_FLOAT_EQ(onScreen.y, 1024 - (1024 - 177) * 0.51f);
    tap(onScreen);
    advanceFrames(1);
    ASSERT_NE(runningLayer<Main_Screen>(), nullptr);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 1.0f);
}

TEST_F(BannerScaleTest, NoStringAtAllIsIgnored) {
    // A null pointer differs from text without digits, which counts as 0: here nothing changes,
    // and the ratio of 1 stored at launch stays.
    NativeCallbacks::ScaleMyView(nullptr);
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(storedRatio(), 1.0f);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("no text"), std::string::npos) << logLines()[0];
}

TEST_F(BannerScaleTest, NumbersBeyondTheIntRangeSaturate) {
    NativeCallbacks::ScaleMyView("99999999999");
    // The text is clamped to the int range before one is added. A float of this size cannot hold
    // single units, so these comparisons prove the clamping and the sign, not the added one.
    EXPECT_FLOAT_EQ(ScalePixels, 2147483648.0f);
    EXPECT_EQ(logLines().back(), "2147483647 View Scale");
    NativeCallbacks::ScaleMyView("-99999999999");
    EXPECT_FLOAT_EQ(ScalePixels, -2147483647.0f);
    EXPECT_EQ(logLines().back(), "-2147483648 View Scale");
}

class BannerBeforeStartUp : public ShellFixture {};

TEST_F(BannerBeforeStartUp, NothingToScaleBeforeTheFirstScene) {
    // ScalePixels is set even without a scene, but no ratio is stored.
    NativeCallbacks::ScaleMyView("89");
    EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
    EXPECT_TRUE(log().contains("No scene is running"));
    EXPECT_EQ(logLines().back(), "89 View Scale");
    EXPECT_FALSE(UserDefaults::shared().contains("Scale_Ratio"));
}

}  // namespace
