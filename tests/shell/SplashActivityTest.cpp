/*
 * Drives the splash screen from the outside, with taps and the back key, and checks its layout,
 * the music it starts, the change to the title, its log lines and its calls to the host.
 * SplashTest starts the game through nativeInit and takes the running splash layer; the two other
 * fixtures leave that out, because one needs a larger surface and the other makes its layers by
 * hand. A change of scene shows in runningLayer only after a frame has passed, hence the
 * advanceFrames before those checks.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Sprite.h"
#include "kestrel/testing/Faults.h"
#include "kestrel/testing/HostStandIn.h"
#include "kestrel/testing/Reset.h"
#include "shell/Main_Screen.h"
#include "shell/SplashActivity.h"

using namespace kestrel;

namespace {

class SplashTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        nativeInit();
        splash = runningLayer<SplashActivity>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use splash
        // without checking it.
        ASSERT_NE(splash, nullptr);
        // Starting the game may leave lines of its own; from here on both records hold only what
        // the test causes.
        clearHost();
        log().clear();
    }
    // Not owned. Once Play has led to the title, ask runningLayer instead of using this pointer.
    SplashActivity* splash = nullptr;
};

TEST_F(SplashTest, ShowsTheSplashPictureAndThePlayButton) {
    ASSERT_EQ(splash->getChildrenCount(), 2u);
    Sprite* picture = splash->splashSprite();
    Sprite* play = splash->playSprite();
    EXPECT_EQ(splash->getChildren()[0], picture);
    EXPECT_EQ(splash->getChildren()[1], play);  // drawn above
    EXPECT_EQ(picture->getPosition(), Point(384, 512));
    EXPECT_EQ(play->getPosition(), Point(398, 177));
    for (Sprite* sprite : {picture, play}) {
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 1);
        // With equal z-orders, the order in which the two were added decides which one is drawn on
        // top.
        EXPECT_EQ(sprite->getZOrder(), 0);
    }
    EXPECT_TRUE(splash->isTouchEnabled());
    EXPECT_TRUE(splash->isBackKeyEnabled());
}

TEST_F(SplashTest, PlayStartsTheMusicAndOpensTheTitleAtOnce) {
    AudioEngine& audio = AudioEngine::shared();
    // The music events are read before any frame passes, which shows that both tunes start within
    // the tap itself.
    tap(Point(398, 177));
    // The splash's tune at 0.1, then the title, built at once for the change,
    // starts its own at the volume the splash set.
    const std::vector<AudioEngine::Event> music = audioEvents(AudioEngine::Event::Kind::MusicPlay);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0].file, "Background_Sound.m4a");
    EXPECT_TRUE(music[0].loop);
    EXPECT_EQ(music[1].file, "MUSIC.mp3");
    EXPECT_TRUE(audio.musicLoops());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    // Only the last two lines are compared, so earlier output does not matter. The touch point is
    // logged last, after the splash has reacted to the tap.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"method called", "ccp(POSX*398,POSY*177)"}));

    advanceFrames(1);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);
}

TEST_F(SplashTest, OnlyThePointWhereTheTouchEndsCounts) {
    const Rect box = splash->playSprite()->boundingBox();
    const Point inside(box.midX(), box.midY());
    const Point outside(100, 900);

    touchDown(inside);
    touchMove(outside);
    touchUp(outside);
    advanceFrames(1);
    EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
    EXPECT_FALSE(AudioEngine::shared().isMusicPlaying());
    // Down, move and up leave a single line, with the point of the release.
    EXPECT_EQ(logLines(), std::vector<std::string>{"ccp(POSX*100,POSY*900)"});
    EXPECT_EQ(splash->lastTouchPoint(), outside);

    touchDown(outside);
    touchMove(inside);
    // The last point already follows the move, before the finger is lifted.
    EXPECT_EQ(splash->lastTouchPoint(), inside);
    touchUp(inside);
    advanceFrames(1);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

TEST_F(SplashTest, ThePlayAreaIsThePicturesBoxEdgesIncluded) {
    const Rect box = splash->playSprite()->boundingBox();
    // The box is centred on the button's position: x runs from 268 to 528 and y from 122 to 232.
    EXPECT_EQ(box, Rect(398 - 130, 177 - 55, 260, 110));  // the placeholder is 260 x 110
    struct Case {
        Point at;
        bool plays;
    };
    const Case cases[] = {
        {Point(box.minX(), box.minY()), true},
        {Point(box.maxX(), box.maxY()), true},
        {Point(box.minX() - 1, box.midY()), false},
        {Point(box.midX(), box.maxY() + 1), false},
    };
    for (const Case& c : cases) {
        kestrel::testing::reset(AudioEngine::shared());
        tap(c.at);
        EXPECT_EQ(AudioEngine::shared().isMusicPlaying(), c.plays) << c.at.x << "," << c.at.y;
        if (c.plays) break;  // the title is on its way
    }
}

TEST_F(SplashTest, TouchLogUsesWholeUnitsInTwoColumns) {
    tap(Point(5.4f, 1000.6f));
    // Values are rounded, not cut: 5.4 gives 5, padded with a space to two columns, and 1000.6
    // gives 1001, which takes the four columns it needs. The point is outside the play button, so
    // nothing else is logged.
    EXPECT_EQ(logLines(), std::vector<std::string>{"ccp(POSX* 5,POSY*1001)"});
}

TEST_F(SplashTest, BackKeyAsksTheHostAndStays) {
    backKey();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Open Web View......", "Back Key Click",
                                                    "Back Key Click"}));
    EXPECT_EQ(hostLines(),
              std::vector<std::string>{"host com/quillmoss/velvetine/velvetine.getInstance()"});
    // Leaves time for a change of scene to show, if the key had asked for one.
    advanceFrames(2);
    EXPECT_EQ(runningLayer<SplashActivity>(), splash);
}

TEST_F(SplashTest, BackKeyWithoutTheHostsMethodStillLogs) {
    // With the lookup failing, the host record shows the missing method with its signature instead
    // of a call, while both log lines still come.
    HostStandIn::instance().failLookup("com/quillmoss/velvetine/velvetine", "getInstance");
    backKey();
    EXPECT_EQ(log().count("Back Key Click"), 2u);
    EXPECT_EQ(hostLines(),
              std::vector<std::string>{"host-missing com/quillmoss/velvetine/velvetine.getInstance "
                                       "()Lcom/quillmoss/velvetine/velvetine;"});
}

class SplashOnABigSurface : public ShellFixture {};

TEST_F(SplashOnABigSurface, TouchesInViewPixelsReachThePlayButton) {
    // Twice the default 768 x 1024 on each axis, yet the button keeps its position of (398, 177)
    // in the game's own units.
    nativeInit(1536, 2048);
    ASSERT_NE(runningLayer<SplashActivity>(), nullptr);
    EXPECT_EQ(runningLayer<SplashActivity>()->playSprite()->getPosition(), Point(398, 177));
    // Gives the test's touch input the same frame size as the surface, before the tap is sent.
    setFrameSize(1536, 2048);
    tap(Point(398, 177));
    advanceFrames(1);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

class SplashCreate : public ShellFixture {};

TEST_F(SplashCreate, NothingWhenTheLayerCannotBeMade) {
    kestrel::testing::failNextLayerInits(1);
    EXPECT_EQ(SplashActivity::create(), nullptr);
    // The first create used up the one failure that was armed, so scene() needs another. It still
    // returns a scene, just without a layer in it.
    kestrel::testing::failNextLayerInits(1);
    Scene* scene = SplashActivity::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(hostLines().empty());  // a failed layer asks nothing of the host
}

}  // namespace
