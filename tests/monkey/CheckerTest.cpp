/*
 * Checks that a monkey::Checker names the right rule when the running game breaks one and stays
 * quiet otherwise. The fixture starts a session and brings it to the title; each test then plants
 * a fault or changes scene, plays commands through the session and asks check() for a Breach,
 * which tests true when a rule is broken. Director, AudioEngine and TouchDispatcher are shared
 * between tests, so SetUp resets before the session starts and TearDown finishes it before
 * restoring the game state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Checker.h"
#include "Session.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/RotateActions.h"
#include "kestrel/Scene.h"
#include "kestrel/TouchDispatcher.h"
#include "kestrel/testing/Faults.h"
#include "kestrel/testing/Reset.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"

using namespace kestrel;

namespace {

namespace cmd = runner::cmd;

// A node with a timer of its own.
class Ticker : public Node {
  public:
    // The factory goes through createAutoreleased, so a caller that wants the node past the
    // current frame must add it to a parent or retain it.
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) {}
};

// The game as the runner starts it, on the title with its play button in
// place, and a checker that has seen it so.
class CheckerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kestrel::testing::resetAll();
        restoreInitialGameState();
        options_.content = TEST_CONTENT_DIR;
        options_.seedGiven = true;
        options_.seed = 1;
        // Both callbacks drop their text, because these tests judge the checker and not what the
        // session prints.
        session_ = std::make_unique<runner::Session>(
            options_, [](const std::string&) {}, [](const std::string&) {});
        ASSERT_TRUE(session_->start());
        play(cmd::Tap{398, 177});
        play(cmd::Wait{4});
        // The checker's first look must come after the title has settled, so a wrong layer stops
        // the test here and not later with a misleading breach.
        ASSERT_EQ(layerClass(), "Main_Screen");
        ASSERT_FALSE(checker_.check()) << checker_.check().text();
    }
    // GoogleTest runs this even after a fatal failure in SetUp; session_ is assigned before the
    // first assertion there, so the pointer is set.
    void TearDown() override {
        session_->finish();
        session_.reset();
        restoreInitialGameState();
    }

    void play(runner::CommandBody body) {
        runner::Command command;
        command.body = std::move(body);
        session_->play(command);
    }
    // Reads the running scene, so tests play frames or a wait after a scene change before asking
    // for it.
    static std::string layerClass() {
        return runner::Session::layerClass(Director::shared().getRunningScene());
    }
    // Takes the scene's first child and gives null if that is no Layer; the scene must have at
    // least one child.
    static Layer* titleLayer() {
        return dynamic_cast<Layer*>(Director::shared().getRunningScene()->getChildren().front());
    }

    runner::Options options_;
    std::unique_ptr<runner::Session> session_;
    monkey::Checker checker_;
};

TEST_F(CheckerTest, CatchesEveryPlantedBreach) {
    struct Case {
        const char* what;
        const char* rule;
        // Plants the breach and hands back what puts things right again.
        std::function<std::function<void()>(Layer* title)> plant;
    };
    // Each plant returns a closure that captures its pointers by value, since the locals are gone
    // by the time it runs.
    const Case cases[] = {
        {"a child naming a parent that does not list it", "graph",
         [](Layer* title) -> std::function<void()> {
             Node* child = Node::create();
             title->addChild(child);
             Node* stranger = Node::create();
             stranger->retain();
             // The stranger has no parent to keep it alive, so it is retained above. Mending
             // restores the link before the release, or the child would name a freed node.
             kestrel::testing::breakParentLink(*child, stranger);
             return [=] {
                 kestrel::testing::breakParentLink(*child, title);
                 stranger->release();
             };
         }},
        {"a timer on a node taken off the stage but kept", "timer",
         [](Layer* title) -> std::function<void()> {
             Ticker* ticker = Ticker::create();
             title->addChild(ticker);
             // No frame is played between planting and checking, so the timer never fires; being
             // scheduled on a node off the stage is the breach.
             ticker->schedule(timerSelector(&Ticker::tick), 1.0f);
             ticker->retain();
             // Passing false skips the cleanup, so the timer outlives the removal.
             ticker->removeFromParent(false);
             return [=] { ticker->release(); };
         }},
        {"an action on a node taken off the stage but kept", "action",
         [](Layer* title) -> std::function<void()> {
             Node* spinner = Node::create();
             title->addChild(spinner);
             spinner->runAction(RotateBy::create(5, 360));
             spinner->retain();
             spinner->removeFromParent(false);
             return [=] { spinner->release(); };
         }},
        {"touches still going to a removed layer", "touch",
         [](Layer* title) -> std::function<void()> {
             // Leaving the stage takes a layer's registrations away; one
             // made afterwards (from a timer of the game, say) stays.
             Layer* layer = Layer::create();
             title->addChild(layer);
             layer->retain();
             layer->removeFromParent();
             TouchDispatcher::shared().addTargetedDelegate(layer, 0, false);
             return [=] {
                 TouchDispatcher::shared().removeDelegate(layer);
                 layer->release();
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The title layer is looked up afresh for each case.
        const std::function<void()> mend = c.plant(titleLayer());
        const monkey::Checker::Breach breach = checker_.check();
        // EXPECT and not ASSERT: a fatal failure would return before mend() and leave the breach
        // planted and the node retained.
        EXPECT_EQ(breach.rule, c.rule) << breach.text();
        mend();
        play(cmd::Frames{1});  // what was let go of goes at the end of the frame
        // A clean result here means the next case cannot be credited with this one's breach.
        EXPECT_FALSE(checker_.check()) << checker_.check().text();
    }
}

TEST_F(CheckerTest, ALoopThatOutlivesItsSceneIsCaught) {
    AudioEngine& audio = AudioEngine::shared();
    audio.stopAllEffects();
    audio.playEffect("stray.mp3", true);
    // The same loop is no breach while the title that was running at its start is still there; the
    // scene change below makes it one.
    EXPECT_FALSE(checker_.check());
    // The title goes without stopping it.
    Director::shared().replaceScene(LevelScreen::scene());
    play(cmd::Frames{2});
    ASSERT_EQ(layerClass(), "LevelScreen");
    const monkey::Checker::Breach breach = checker_.check();
    EXPECT_EQ(breach.rule, "loop");
    EXPECT_NE(breach.detail.find("stray.mp3"), std::string::npos) << breach.detail;
    audio.stopAllEffects();
    EXPECT_FALSE(checker_.check()) << checker_.check().text();
}

// The bare scene has no layer of the game. It is checked twice, once while it waits and once after
// a frame has brought it on.
TEST_F(CheckerTest, ASceneThatIsNotTheGamesIsCaught) {
    Director::shared().replaceScene(Scene::create());
    // Waiting for the next tick it counts already.
    EXPECT_EQ(checker_.check().rule, "scene");
    play(cmd::Frames{1});
    EXPECT_EQ(checker_.check().rule, "scene");
}

TEST_F(CheckerTest, ASceneWaitingForTheNextTickIsOnTheStage) {
    // The title's back key leaves a new chooser waiting while the game is
    // in the background: its actions and timers wait with it.
    play(cmd::Tap{300, 458});
    play(cmd::Wait{3});
    ASSERT_EQ(layerClass(), "LevelScreen");
    play(cmd::Back{});
    play(cmd::Background{});
    play(cmd::Frames{5});
    EXPECT_FALSE(checker_.check()) << checker_.check().text();
    // Back in the foreground the held scene change goes through, and the wait gives it time to
    // finish.
    play(cmd::Foreground{});
    play(cmd::Wait{3});
    EXPECT_EQ(layerClass(), "Main_Screen");
    EXPECT_FALSE(checker_.check()) << checker_.check().text();
    for (const char* scene : {"Main_Screen", "LevelScreen"})
        EXPECT_EQ(checker_.scenesEntered().count(scene), 1u) << scene;
}

}  // namespace
