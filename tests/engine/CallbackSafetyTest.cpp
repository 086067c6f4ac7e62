/*
 * Removes nodes and replaces scenes from inside timers, actions, touch handlers and back key
 * handlers, then checks who is still called. A Piece writes "name:event" lines into a journal
 * owned by the fixture, so one comparison checks both which callbacks ran and in what order.
 * Piece::alive counts constructions less destructions and shows whether a removed node is really
 * gone or still held. A test builds pieces with piece(), advances frames or sends input, and then
 * compares journal and count.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Layer.h"
#include "kestrel/Repeat.h"
#include "kestrel/Scene.h"

using namespace kestrel;

namespace {

using J = std::vector<std::string>;

// A layer that notes what reaches it and runs what a test gives it from its
// timer, its touch handlers and its back key.
class Piece : public Layer {
  public:
    static int alive;
    static Piece* create(std::string name, J* journal) {
        auto* p = new Piece();
        p->init();
        p->autorelease();
        p->name_ = std::move(name);
        p->journal_ = journal;
        return p;
    }
    Piece() { ++alive; }
    ~Piece() override { --alive; }

    // Each runs after its event is noted, so the journal keeps the event even if the handler
    // removes nodes or the scene.
    std::function<void()> onTimer, onTouch, onBack;

    void timer(float) {
        note("timer");
        if (onTimer) onTimer();
    }
    // The flag is read only on entering, so a piece already on stage must be removed and added
    // again after claims is set.
    void onEnter() override {
        Layer::onEnter();
        if (claims) TouchDispatcher::shared().addTargetedDelegate(this, 0, false);
    }
    bool touchBegan(Touch*) override {
        note("began");
        if (onTouch) onTouch();
        return true;
    }
    void touchMoved(Touch*) override { note("moved"); }
    void touchEnded(Touch*) override { note("ended"); }
    // The capital letter tells touches that come as a set from the single claimed touches noted in
    // lower case.
    void touchesBegan(const TouchSet&) override { note("Began"); }
    void touchesEnded(const TouchSet&) override { note("Ended"); }
    void backKeyPressed() override {
        note("back");
        if (onBack) onBack();
    }
    void note(const std::string& what) { journal_->push_back(name_ + ":" + what); }

    bool claims = false;

  private:
    std::string name_;
    J* journal_ = nullptr;
};
int Piece::alive = 0;

class CallbackSafetyTest : public EngineFixture {
  protected:
    J journal;
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // The count is static and outlives a test, so each test starts it again from zero.
        Piece::alive = 0;
        scene = Scene::create();
        runScene(scene);
    }
    Piece* piece(const std::string& name, Node* parent = nullptr) {
        Piece* p = Piece::create(name, &journal);
        (parent ? parent : scene)->addChild(p);
        return p;
    }
};

}  // namespace

TEST_F(CallbackSafetyTest, ANodeGoneInAnotherNodesTimerDoesNothingMoreThatTick) {
    Piece* first = piece("first");
    Piece* second = piece("second");
    first->schedule(timerSelector(&Piece::timer), 0);
    second->schedule(timerSelector(&Piece::timer), 0);
    second->runAction(RepeatForever::create(CallFunc::create([&] { journal.push_back("act"); })));
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"act", "first:timer", "second:timer"}));
    journal.clear();
    Piece* doomed = second;
    // The timer fires in both frames; clearing the pointer keeps the second call from using a
    // destroyed node.
    first->onTimer = [&doomed] {
        if (doomed) doomed->removeFromParent();
        doomed = nullptr;
    };
    advanceFrames(2);
    EXPECT_EQ(journal, (J{"act", "first:timer", "first:timer"}));
    EXPECT_EQ(Piece::alive, 1);
}

TEST_F(CallbackSafetyTest, ANodeGoneInAnotherNodesActionTakesNoFurtherStep) {
    Piece* first = piece("first");
    Piece* second = piece("second");
    first->runAction(RepeatForever::create(CallFunc::create([&] {
        journal.push_back("first");
        // Frame one writes two entries, so the third is first's step in frame two, just before
        // second would take its own.
        if (journal.size() == 3) second->removeFromParent(false);
    })));
    second->runAction(
        RepeatForever::create(CallFunc::create([&] { journal.push_back("second"); })));
    advanceFrames(3);
    EXPECT_EQ(journal, (J{"first", "second", "first", "first"}));
    EXPECT_EQ(Piece::alive, 1);
}

TEST_F(CallbackSafetyTest, AClaimerWhoseSceneWentHearsNothingMoreOfItsTouch) {
    Piece* claimer = piece("claimer");
    claimer->claims = true;
    claimer->removeFromParent(false);
    scene->addChild(claimer);
    touchDown({10, 10});
    Scene* next = Scene::create();
    Piece* fresh = piece("fresh", next);
    fresh->setTouchEnabled(true);
    runScene(next);
    advanceFrames(1);
    EXPECT_EQ(Piece::alive, 1);  // the claimer went with its scene
    touchMove({12, 10});
    touchUp({12, 10});
    // The claimer is destroyed and fresh never saw this touch begin, so the move and the end reach
    // nobody.
    EXPECT_EQ(journal, (J{"claimer:began"}));
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
    tap({10, 10});
    EXPECT_EQ(journal, (J{"claimer:began", "fresh:Began", "fresh:Ended"}));
}

TEST_F(CallbackSafetyTest, ATouchHandlerMayEndItsOwnScene) {
    Piece* claimer = piece("claimer");
    claimer->claims = true;
    claimer->removeFromParent(false);
    scene->addChild(claimer);
    claimer->onTouch = [] { Director::shared().replaceScene(Scene::create()); };
    Piece* watcher = piece("watcher");
    watcher->setTouchEnabled(true);
    touchDown({10, 10});
    advanceFrames(1);
    touchUp({10, 10});
    // The scene is replaced only with the next frame: watcher still hears the same touch begin,
    // but not end.
    EXPECT_EQ(journal, (J{"claimer:began", "watcher:Began"}));
    EXPECT_EQ(Piece::alive, 0);
}

TEST_F(CallbackSafetyTest, ABackKeyHandlerMayLeaveTheSceneOrSilenceAnother) {
    Piece* first = piece("first");
    Piece* second = piece("second");
    Piece* third = piece("third");
    for (Piece* p : {first, second, third}) p->setBackKeyEnabled(true);
    // The first takes the second off the stage and leaves the scene.
    first->onBack = [second] {
        second->removeFromParent();
        Director::shared().replaceScene(Scene::create());
    };
    advanceFrames(1);  // nothing holds the second but its parent
    backKey();
    EXPECT_EQ(journal, (J{"first:back", "third:back"}));
    // The second is destroyed at once inside the handler; the other two live until the scene goes
    // in the next frame.
    EXPECT_EQ(Piece::alive, 2);
    advanceFrames(1);
    EXPECT_EQ(Piece::alive, 0);
    EXPECT_TRUE(backKeyLayers().empty());
    backKey();
    EXPECT_EQ(journal.size(), 2u);
}
