#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Layer.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Scene.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/testing/Inspect.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

std::vector<std::string>* gJournal = nullptr;

// A scene that notes its life on the stage.
class Stage : public Scene {
  public:
    static Stage* create(std::string name) {
        auto* s = new Stage();
        s->init();
        s->autorelease();
        s->name_ = std::move(name);
        return s;
    }
    ~Stage() override { note("destroyed"); }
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
    EXPECT_EQ(runningScene(), a);
    Director::shared().addFrameService([&](float) { journal.push_back("service"); });
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"a:update", "service", "a:exit", "b:enter", "b:settled", "a:destroyed"}));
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
    TransitionScene* t = TransitionScene::create(1.5f, b);
    EXPECT_EQ(t->getOutgoingScene(), a);
    journal.clear();
    runScene(t);
    advanceFrames(1);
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
        RefPtr<Scene> keep(b);
        advanceFrames(45);
        EXPECT_EQ(mover->getPositionX(), 0);
        TransitionScene* transition = behindTransition ? TransitionScene::create(3, b) : nullptr;
        runScene(transition ? static_cast<Scene*>(transition) : b);
        advanceFrames(1);  // enters the stage at this frame's scene change
        ASSERT_TRUE(b->isRunning());
        journal.clear();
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
    EXPECT_EQ(Director::shared().convertToGL(Point(540, 960)), Point(384, 512));
    EXPECT_EQ(Director::shared().convertToUI(Point(0, 0)), Point(0, 1920));
    view.recoverGraphicsState();
    EXPECT_EQ(view.graphicsRecoveries(), 1u);
    EXPECT_EQ(view.recoverySteps(), (J{"invalidate state cache", "reload default shaders",
                                       "init primitive drawing", "reset graphics defaults"}));
}

TEST_F(DirectorTest, ALongGameKeepsOnlyTheLatestRecoverySteps) {
    GraphicsView& view = GraphicsView::shared();
    const std::size_t recoveries = GraphicsView::kMaxRecordedSteps / 4 * 3 + 1;
    for (std::size_t i = 0; i < recoveries; ++i) view.recoverGraphicsState();
    EXPECT_EQ(view.graphicsRecoveries(), recoveries);
    const std::vector<std::string>& steps = view.recoverySteps();
    ASSERT_LE(steps.size(), GraphicsView::kMaxRecordedSteps);
    // Whole recoveries are kept, the latest last.
    ASSERT_EQ(steps.size() % 4, 0u);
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
    EXPECT_EQ(journal, (J{"network", "sound", "other", "other 2"}));
    kestrel::testing::reset(director);
    journal.clear();
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"network", "sound"}));
    director.removeFrameService(sound);
    director.removeFrameService(network);
}
