/*
 * Drives the director frame by frame and checks what scenes, timers, frame services, touches and
 * drawn pixels do. Stages write "name:event" strings through one global pointer into a vector
 * owned by the current fixture. Tests clear that vector just before the step they care about, so
 * comparing the whole list proves the order of events and also that nothing else happened. A scene
 * change is only requested by a test and takes effect during a following advanceFrames call. The
 * later tests use a fixture with buttons, and compare taps and rendered pixels with positions
 * worked out by hand.
 */
#include <cstring>
#include <string>
#include <vector>

#include "ButtonsFixture.h"
#include "EngineFixture.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Layer.h"
#include "kestrel/LayerColor.h"
#include "kestrel/MoveActions.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/testing/Queries.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

// Null outside a running test, in which case notes are dropped. It is global because the engine,
// not the test, decides when a stage is destroyed.
std::vector<std::string>* gJournal = nullptr;

// A scene that notes its life on the stage.
class Stage : public Scene {
  public:
    // The caller gets an autoreleased stage and owns no reference. It has to reach the director, a
    // transition or a RefPtr before frames run, or it is destroyed when the pool drains.
    static Stage* create(std::string name) {
        auto* s = new Stage();
        s->init();
        s->autorelease();
        s->name_ = std::move(name);
        return s;
    }
    ~Stage() override { note("destroyed"); }
    // The base class enters first and the note follows; onExit does the reverse, so "exit" is
    // noted before the base class starts taking the scene down.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("settled");
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void update(float) override { note("update"); }
    void beat(float) { note("beat"); }

  private:
    void note(const std::string& what) {
        if (gJournal) gJournal->push_back(name_ + ":" + what);
    }
    std::string name_;
};

class DirectorTest : public EngineFixture {
  protected:
    std::vector<std::string> journal;
    void SetUp() override {
        EngineFixture::SetUp();
        gJournal = &journal;
    }
    // The base teardown comes first, while the pointer is still set, so stages destroyed by it
    // write into a vector that is still alive. Clearing the pointer afterwards keeps a later
    // destruction from writing into a dead fixture.
    void TearDown() override {
        EngineFixture::TearDown();
        gJournal = nullptr;
    }
    using J = std::vector<std::string>;
};

}  // namespace

TEST_F(DirectorTest, ASceneChangeWaitsForTheSceneChangePoint) {
    Stage* a = Stage::create("a");
    runScene(a);
    a->scheduleUpdate();
    journal.clear();
    Director::shared().replaceScene(Stage::create("b"));
    // The request alone changes nothing: the old scene stays current until the frame reaches its
    // scene change point.
    EXPECT_EQ(runningScene(), a);
    Director::shared().addFrameService([&](float) { journal.push_back("service"); });
    advanceFrames(1);
    // One frame gives the full order: scheduled updates, then frame services, then the change. The
    // old scene exits before the new one enters, and is destroyed only after the new one has
    // settled.
    EXPECT_EQ(journal, (J{"a:update", "service", "a:exit", "b:enter", "b:settled", "a:destroyed"}));
}

// A long game keeps the pictures of the scenes on the stage and, of the
// scenes gone, only the latest within the cache's budget: after each scene
// change those used longest ago leave first; one asked for again is read
// again.
TEST_F(DirectorTest, TheCacheLetsTheGoneScenesPicturesGoBeyondItsBudget) {
    // 2048 x 2048 RGBA: 16 MB each, so two of them are over the budget.
    static_assert(2 * (16u << 20) > TextureCache::kUnusedBudget, "two big pictures must not fit");
    // 2048 * 2048 * 4 bytes is exactly 16u << 20. Together the asserts hold the budget at 16 MB or
    // more and below 32 MB; a budget outside that range stops the build, because the steps below
    // would no longer show one picture leaving and one staying.
    static_assert(16u << 20 <= TextureCache::kUnusedBudget, "one big picture must fit");
    writePicture("first.png", 2048, 2048, Color4(255, 0, 0, 255));
    writePicture("second.png", 2048, 2048, Color4(0, 255, 0, 255));
    writePicture("third.png", 8, 8, Color4(0, 0, 255, 255));
    TextureCache& cache = TextureCache::shared();
    // The scene's sprite is what holds the picture, so once the scene is gone only the cache still
    // keeps it.
    auto sceneShowing = [](const char* picture) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::create(picture));
        return scene;
    };
    runScene(sceneShowing("first.png"));
    advanceFrames(1);
    runScene(sceneShowing("second.png"));
    advanceFrames(1);
    // The first scene's picture fits the budget: kept for a quick return.
    EXPECT_NE(cache.textureForName("first.png"), nullptr);
    runScene(sceneShowing("third.png"));
    // Nothing goes while the second scene is still on the stage.
    EXPECT_NE(cache.textureForName("second.png"), nullptr);
    advanceFrames(1);
    // With the second scene gone too, 32 MB lie unused. Dropping the first picture, used longest
    // ago, brings that down to 16 MB, which fits, so the second stays.
    EXPECT_EQ(cache.textureForName("first.png"), nullptr);
    EXPECT_NE(cache.textureForName("second.png"), nullptr);
    EXPECT_NE(cache.textureForName("third.png"), nullptr);
    Sprite* again = Sprite::create("first.png");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->getTexture()->isPlaceholder());
    // Opaque red, with alpha and red in the two top bytes: the real pixels were read again.
    EXPECT_EQ(again->getTexture()->pixels()[0], 0xffff0000u);
    // Without a budget, every picture nothing holds goes.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForName("second.png"), nullptr);
    // The running scene's sprite still holds this one, so even a purge without a budget leaves it.
    EXPECT_NE(cache.textureForName("third.png"), nullptr);
}

TEST_F(DirectorTest, TheFirstRequestWins) {
    runScene(Stage::create("a"));
    Director::shared().replaceScene(Stage::create("b"));
    Director::shared().replaceScene(Stage::create("c"));
    EXPECT_TRUE(log().contains("scene change ignored"));
    advanceFrames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:enter"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:enter"), 0);
}

TEST_F(DirectorTest, ATransitionRunsBothScenesAndEndsWithTheIncomingOne) {
    Stage* a = Stage::create("a");
    runScene(a);
    a->schedule(timerSelector(&Stage::beat), 0);
    Stage* b = Stage::create("b");
    b->schedule(timerSelector(&Stage::beat), 0);  // made before entry: waits
    // The transition takes the scene running at this moment as the outgoing one, so it has to be
    // created after that scene is on the stage.
    TransitionScene* t = TransitionScene::create(1.5f, b);
    EXPECT_EQ(t->getOutgoingScene(), a);
    journal.clear();
    runScene(t);
    advanceFrames(1);
    // The timers ran before the change, so only the old scene beats in this frame. There is no
    // "a:exit" because both scenes stay on the stage, and no "b:settled" until the transition
    // finishes.
    EXPECT_EQ(journal, (J{"a:beat", "b:enter"}));
    EXPECT_EQ(runningScene(), t);
    EXPECT_FALSE(b->isVisible());
    t->hideOutShowIn();
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    journal.clear();
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"a:beat", "b:beat"}));
    // A change asked for during the transition is ignored.
    Director::shared().replaceScene(Stage::create("c"));
    EXPECT_TRUE(log().contains("scene change ignored: a transition is running"));
    journal.clear();
    t->finish();
    advanceFrames(1);
    // finish() takes effect at the next scene change point, after both scenes beat once more. The
    // incoming scene settles without entering a second time. The refused scene was held by nothing
    // but the autorelease pool, so it goes last.
    EXPECT_EQ(journal,
              (J{"a:beat", "b:beat", "a:exit", "a:destroyed", "b:settled", "c:destroyed"}));
    EXPECT_EQ(runningScene(), b);
    EXPECT_TRUE(b->isRunning());
    journal.clear();
    advanceFrames(2);
    EXPECT_EQ(journal, (J{"b:beat", "b:beat"}));
}

TEST_F(DirectorTest, AScenesTimersAndActionsCountFromItsEntry) {
    for (bool behindTransition : {false, true}) {
        SCOPED_TRACE(behindTransition ? "behind a transition" : "replacing");
        runScene(Stage::create("a"));
        advanceFrames(1);
        // Set up the way a scene's init() does it, long before the scene runs.
        Stage* b = Stage::create("b");
        b->schedule(timerSelector(&Stage::beat), 1.0f);
        Node* mover = Node::create();
        b->addChild(mover);
        mover->runAction(MoveTo::create(1.0f, Point(60, 0)));
        // The stage is not on the stage yet and 45 frames are about to pass; without this
        // reference the pool would destroy it.
        RefPtr<Scene> keep(b);
        // Had these frames counted, the one-second timer would fire 15 frames after entry instead
        // of 60.
        advanceFrames(45);
        EXPECT_EQ(mover->getPositionX(), 0);
        // Three seconds is longer than the one second measured below, so the transition is still
        // running when that is checked.
        TransitionScene* transition = behindTransition ? TransitionScene::create(3, b) : nullptr;
        runScene(transition ? static_cast<Scene*>(transition) : b);
        advanceFrames(1);  // enters the stage at this frame's scene change
        ASSERT_TRUE(b->isRunning());
        journal.clear();
        // Frames are a sixtieth of a second, so after 59 of them neither the timer nor the move is
        // complete. The next frame completes both.
        advanceFrames(59);
        EXPECT_TRUE(journal.empty());
        EXPECT_LT(mover->getPositionX(), 60);
        advanceFrames(1);
        EXPECT_EQ(journal, (J{"b:beat"}));
        EXPECT_EQ(mover->getPositionX(), 60);
        if (transition) {
            EXPECT_EQ(runningScene(), transition);
            transition->finish();
            advanceFrames(1);
        }
        EXPECT_EQ(runningScene(), b);
    }
}

TEST_F(DirectorTest, NoTicksWhileStoppedAndNoCatchUpAfterwards) {
    Stage* a = Stage::create("a");
    runScene(a);
    a->schedule(timerSelector(&Stage::beat), 1.0f);
    advanceFrames(30);
    Director::shared().stopAnimation();
    journal.clear();
    advanceFrames(600);
    EXPECT_TRUE(journal.empty());
    Director::shared().startAnimation();
    // 30 frames before the stop and 30 after make the full second. The 600 in between count
    // neither for the timer nor for the frame total; otherwise the beat would come early.
    advanceFrames(29);
    EXPECT_TRUE(journal.empty());
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"a:beat"}));
    EXPECT_EQ(Director::shared().getTotalFrames(), 60u);
}

TEST_F(DirectorTest, FrameServicesRunInRegistrationOrderAfterTheTimers) {
    Stage* a = Stage::create("a");
    runScene(a);
    a->schedule(timerSelector(&Stage::beat), 0);
    journal.clear();
    // Declared before the lambda and captured by reference, because the id is known only once
    // addFrameService has returned. The service reads it later, when it removes itself from inside
    // its own call.
    int second = 0;
    Director::shared().addFrameService([&](float) { journal.push_back("one"); });
    second = Director::shared().addFrameService([&](float) {
        journal.push_back("two");
        Director::shared().removeFrameService(second);
    });
    advanceFrames(2);
    EXPECT_EQ(journal, (J{"a:beat", "one", "two", "a:beat", "one"}));
}

TEST_F(DirectorTest, TheViewExistsBeforeItIsAttached) {
    kestrel::testing::reset(Director::shared());
    EXPECT_EQ(Director::shared().getGraphicsView(), nullptr);
    GraphicsView& view = GraphicsView::shared();
    view.setFrameSize(1080, 1920);
    Director::shared().setGraphicsView(&view);
    view.setDesignResolutionSize(768, 1024, GraphicsView::ResolutionPolicy::ExactFit);
    EXPECT_EQ(Director::shared().getWinSize(), Size(768, 1024));
    // Each axis scales by itself: 540 * 768 / 1080 = 384, and half of the height is 512 after the
    // flip. The reverse conversion puts the design's bottom left corner at the view's bottom left,
    // y = 1920.
    EXPECT_EQ(Director::shared().convertToGL(Point(540, 960)), Point(384, 512));
    EXPECT_EQ(Director::shared().convertToUI(Point(0, 0)), Point(0, 1920));
    view.recoverGraphicsState();
    EXPECT_EQ(view.graphicsRecoveries(), 1u);
    EXPECT_EQ(view.recoverySteps(), (J{"invalidate state cache", "reload default shaders",
                                       "init primitive drawing", "reset graphics defaults"}));
}

TEST_F(DirectorTest, ALongGameKeepsOnlyTheLatestRecoverySteps) {
    GraphicsView& view = GraphicsView::shared();
    // Each recovery records four steps, so this goes well past the limit. A limit of 64, for
    // example, would give 49 recoveries and 196 steps.
    const std::size_t recoveries = GraphicsView::kMaxRecordedSteps / 4 * 3 + 1;
    for (std::size_t i = 0; i < recoveries; ++i) view.recoverGraphicsState();
    EXPECT_EQ(view.graphicsRecoveries(), recoveries);
    const std::vector<std::string>& steps = view.recoverySteps();
    ASSERT_LE(steps.size(), GraphicsView::kMaxRecordedSteps);
    // Whole recoveries are kept, the latest last.
    ASSERT_EQ(steps.size() % 4, 0u);
    // The oldest kept entry is the first step of a recovery, so trimming did not cut one in half.
    // The counter above is not trimmed.
    EXPECT_EQ(steps.front(), "invalidate state cache");
    EXPECT_EQ(steps.back(), "reset graphics defaults");
}

TEST_F(DirectorTest, ResetTearsTheStageDown) {
    Stage* a = Stage::create("a");
    runScene(a);
    Layer* l = Layer::create();
    l->setTouchEnabled(true);
    l->setBackKeyEnabled(true);
    a->addChild(l);
    a->scheduleUpdate();
    kestrel::testing::reset(Director::shared());
    EXPECT_EQ(runningScene(), nullptr);
    // The scene's own destruction is the last thing noted, and its layer's touch and back key
    // registrations and its scheduled update go with it.
    EXPECT_EQ(journal.back(), "a:destroyed");
    EXPECT_TRUE(touchRegistrations().empty());
    EXPECT_TRUE(backKeyLayers().empty());
    EXPECT_EQ(kestrel::testing::updateCount(), 0u);
}

TEST_F(DirectorTest, TheEnginesStagesRunFirstAndStayThroughAReset) {
    using Order = Director::ServiceStage;
    Director& director = Director::shared();
    int first = 0;
    first = director.addFrameService([&](float) {
        journal.push_back("other");
        director.removeFrameService(first);  // the next one still runs
    });
    director.addFrameService([&](float) { journal.push_back("other 2"); });
    const int sound =
        director.addFrameService([&](float) { journal.push_back("sound"); }, Order::Sound);
    const int network =
        director.addFrameService([&](float) { journal.push_back("network"); }, Order::Network);
    journal.clear();
    advanceFrames(1);
    // The stage decides before the order of registration does: sound was added before network but
    // runs after it, and services added without a stage come last.
    EXPECT_EQ(journal, (J{"network", "sound", "other", "other 2"}));
    kestrel::testing::reset(director);
    journal.clear();
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"network", "sound"}));
    // These two survive a reset, so they are removed by hand. Their lambdas write to this
    // fixture's journal and must not be called once the test is over.
    director.removeFrameService(sound);
    director.removeFrameService(network);
}

using DirectorScreenTest = buttons_test::ButtonsFixture;
using buttons_test::Buttons;
using buttons_test::kBlack;
using buttons_test::kBlue;
using buttons_test::kRed;

// The surface may have any size; the design stays 768 x 1024 and touches,
// given in view pixels with the origin top left, land where the picture is.
TEST_F(DirectorScreenTest, TouchesAndPicturesFollowTheSurfaceWhateverItsSize) {
    struct Case {
        float width, height;
    } cases[] = {{768, 1024}, {1536, 2048}, {480, 800}, {1080, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        setFrameSize(c.width, c.height);
        Buttons* layer = runButtons();
        layer->button("red.png", "red.png", 5, {100, 200});  // covers 80..120 x 180..220
        // By hand: x scaled by width / 768, y flipped and scaled by height / 1024.
        auto pixels = [&](Point design) {
            // For 480 x 800, the design point (100, 200) becomes x = 62.5 and y = 824 * 800 / 1024
            // = 643.75.
            return Point(design.x * c.width / 768, (1024 - design.y) * c.height / 1024);
        };
        const Point gl = Director::shared().convertToGL(pixels({100, 200}));
        EXPECT_NEAR(gl.x, 100, 1e-3);
        EXPECT_NEAR(gl.y, 200, 1e-3);
        EXPECT_EQ(Director::shared().getWinSize(), Size(768, 1024));

        // Both taps miss by five design units, one to the right of the button and one above it.
        // The later tap at (81, 219) lies one unit inside the top left corner.
        tapInView(pixels({125, 200}));
        tapInView(pixels({100, 225}));
        EXPECT_TRUE(layer->pressed.empty());
        tapInView(pixels({100, 200}));
        tapInView(pixels({81, 219}));
        EXPECT_EQ(layer->pressed, (std::vector<int>{5, 5}));

        auto frame = renderFrame();
        ASSERT_EQ(frame->width(), int(c.width));
        ASSERT_EQ(frame->height(), int(c.height));
        auto at = [&](Point design) {
            // No flip here, unlike for taps: rows of the rendered frame are counted from the
            // bottom.
            return pixelAt(*frame, int(design.x * c.width / 768), int(design.y * c.height / 1024));
        };
        EXPECT_EQ(at({100, 200}), kRed);
        EXPECT_EQ(at({130, 200}), kBlack);
    }
}

// The banner rescale scales the running scene about its top edge; the
// scene's layer, anchored at its top too, does not move, and what is drawn,
// touches and menu hits all follow the scale.
TEST_F(DirectorScreenTest, ABannerRescaleOfTheRunningSceneMovesPicturesAndTouchesAlike) {
    Buttons* layer = runButtons();
    layer->setAnchorPoint(Point(0.5f, 1.0f));
    EXPECT_EQ(layer->convertToWorldSpace(Point(0, 0)), Point(0, 0));
    MenuItemImage* item = layer->button("red.png", "red.png", 9, {384, 100});
    Scene* scene = runningScene();
    scene->setAnchorPoint(Point(0.5f, 1.0f));
    scene->runAction(ScaleTo::create(0.5f, 1.0f, 0.5f));
    // Half a second is 30 frames; one more makes sure the action has ended, since the scale is
    // compared exactly.
    advanceFrames(31);
    ASSERT_EQ(scene->getScaleY(), 0.5f);

    // 100 lies 924 below the top edge; at half height it shows 462 below it.
    const Point shown = item->convertToWorldSpace(Point(20, 20));
    EXPECT_NEAR(shown.x, 384, 1e-3);
    EXPECT_NEAR(shown.y, 562, 1e-3);
    EXPECT_EQ(layer->convertToWorldSpace(Point(0, 1024)), Point(0, 1024));
    auto frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 384, 562), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 100), kBlack);

    tap({384, 100});
    EXPECT_TRUE(layer->pressed.empty());
    tap({384, 562});
    tap({384, 553});  // the item is 20 high now: 552..572
    EXPECT_EQ(layer->pressed, (std::vector<int>{9, 9}));
}

// A rescale that comes while a transition runs scales the transition scene,
// the one running then: both scenes it shows shrink with it.
TEST_F(DirectorScreenTest, ATransitionSceneScaledForABannerShrinksBothScenes) {
    Scene* out = Scene::create();
    out->addChild(LayerColor::create(kRed));
    runScene(out);
    Scene* in = Scene::create();
    in->addChild(LayerColor::create(kBlue));
    TransitionScene* fade = TransitionScene::create(1.5f, in);
    runScene(fade);
    advanceFrames(1);
    ASSERT_EQ(runningScene(), fade);
    fade->setAnchorPoint(Point(0.5f, 1.0f));
    // Halved about the top edge, the picture fills y from 512 to 1024. So 900 shows the visible
    // scene and 100 falls in the empty part below, both before and after the scenes are switched.
    fade->setScale(1.0f, 0.5f);
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 900), kRed);
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 100), kBlack);
    fade->hideOutShowIn();
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 900), kBlue);
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 100), kBlack);
}

// A recreated graphics context: the graphics state is set up again, while
// scenes, schedules and textures carry on untouched. The frame-statistics
// switch changes nothing that can be seen here.
TEST_F(DirectorScreenTest, TheGraphicsStateRecoversWithoutDisturbingTheGame) {
    GraphicsView& view = GraphicsView::shared();
    ASSERT_EQ(Director::shared().getGraphicsView(), &view);
    struct Clock : Node {
        int ticks = 0;
        void count(float) { ++ticks; }
    };
    Clock* clock = new Clock();
    clock->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(clock);
    Sprite* red = Sprite::create("red.png");
    red->setPosition(100, 100);
    scene->addChild(red);
    runScene(scene);
    clock->schedule(timerSelector(&Clock::count), 0.5f);
    advanceSeconds(1);
    ASSERT_EQ(clock->ticks, 2);

    auto before = renderFrame();
    Director::shared().setDisplayStats(true);
    EXPECT_TRUE(Director::shared().isDisplayStats());
    auto withStats = renderFrame();
    Director::shared().setDisplayStats(false);
    // Four bytes per pixel. The cast makes the product std::size_t from the first factor on.
    EXPECT_EQ(std::memcmp(before->pixels(), withStats->pixels(),
                          std::size_t(before->width()) * before->height() * 4),
              0);

    Texture* texture = red->getTexture();
    Director::shared().stopAnimation();
    // Ten more ticks would be due in this time if the clock ran on.
    advanceSeconds(5);  // in the background: no frames
    view.recoverGraphicsState();
    Director::shared().startAnimation();
    EXPECT_EQ(view.graphicsRecoveries(), 1u);
    EXPECT_EQ(runningScene(), scene);
    // Comparing pointers shows that the sprite and the cache still share the same texture object
    // and that no new one was made.
    EXPECT_EQ(red->getTexture(), texture);
    EXPECT_EQ(TextureCache::shared().textureForName("red.png"), texture);
    EXPECT_EQ(clock->ticks, 2);
    advanceSeconds(1);
    EXPECT_EQ(clock->ticks, 4);
    EXPECT_EQ(pixelAt(*renderFrame(), 100, 100), kRed);
}
