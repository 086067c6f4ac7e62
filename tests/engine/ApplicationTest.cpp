/*
 * Takes an application through its first start, a second run, the background and the return, and
 * watches the effect on the shared Director. The small game below counts its callbacks and stops
 * or starts the animation in them.
 */
#include "EngineFixture.h"
#include "kestrel/Application.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {
class Game : public Application {
  public:
    int launches = 0, backgrounds = 0, foregrounds = 0;
    bool launch() override {
        ++launches;
        Director& director = Director::shared();
        director.setGraphicsView(&GraphicsView::shared());
        // The design size becomes the window size the test reads back, whatever the frame size.
        GraphicsView::shared().setDesignResolutionSize(768, 1024,
                                                       GraphicsView::ResolutionPolicy::ExactFit);
        director.setDisplayStats(false);
        director.setAnimationInterval(1.0 / 60);
        director.runWithScene(Scene::create());
        return true;
    }
    void enterBackground() override {
        ++backgrounds;
        Director::shared().stopAnimation();
    }
    void enterForeground() override {
        ++foregrounds;
        Director::shared().startAnimation();
    }
};
class ApplicationTest : public EngineFixture {};
}  // namespace

TEST_F(ApplicationTest, TheFirstStartLaunchesOnceAndTheLifeCycleReachesTheGame) {
    // Leaves the director without a view, the state a first start expects.
    kestrel::testing::reset(Director::shared());
    GraphicsView::shared().setFrameSize(1080, 1920);
    // The host's first start: no view yet, so the application is made and run.
    ASSERT_EQ(Director::shared().getGraphicsView(), nullptr);
    Game game;
    EXPECT_EQ(Application::shared(), &game);
    EXPECT_TRUE(game.run());
    // A second run succeeds without launching again.
    EXPECT_TRUE(game.run());
    EXPECT_EQ(game.launches, 1);
    EXPECT_NE(Director::shared().getGraphicsView(), nullptr);
    EXPECT_EQ(Director::shared().getWinSize(), Size(768, 1024));
    Application::shared()->enterBackground();
    // The animation is stopped, so these ten ticks must not count as frames.
    advanceFrames(10);
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
    Application::shared()->enterForeground();
    advanceFrames(10);
    EXPECT_EQ(Director::shared().getTotalFrames(), 10u);
    EXPECT_EQ(game.backgrounds + game.foregrounds, 2);
}

TEST_F(ApplicationTest, NoApplicationMeansNothingToCall) {
    // The other test's Game is a local and is gone when that test ends.
    EXPECT_EQ(Application::shared(), nullptr);
}
