/*
 * Checks when actions run and when they end: within a frame next to updates and timers, on and off
 * the stage, and when their node or scene goes away. Helper classes write words into a journal
 * owned by the fixture, so the order and number of calls compare as one list. The figures rest on
 * sixty frames a second, thirty frames being half of a one-second move.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Action.h"
#include "kestrel/DelayTime.h"
#include "kestrel/InstantActions.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/Scene.h"
#include "kestrel/Sequence.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;

namespace {

// Notes its start and stop hooks, like the game's sound action.
class Noted : public ActionInterval {
  public:
    static Noted* create(std::vector<std::string>* journal, float duration) {
        auto* a = new Noted();
        a->initWithDuration(duration);
        // Must be set before the action is run, because both hooks write through it without a
        // check.
        a->journal_ = journal;
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        journal_->push_back("start");
    }
    void stop() override {
        journal_->push_back("stop");
        ActionInterval::stop();
    }

  private:
    std::vector<std::string>* journal_ = nullptr;
};

class Ticking : public Node {
  public:
    static Ticking* create(std::vector<std::string>* journal) {
        auto* n = new Ticking();
        n->journal = journal;
        n->autorelease();
        return n;
    }
    void update(float) override {
        // The entry carries the x position, which shows whether the action had already moved the
        // node by then.
        journal->push_back("update@" + std::to_string(int(getPositionX())));
    }
    void timer(float) { journal->push_back("timer@" + std::to_string(int(getPositionX()))); }
    std::vector<std::string>* journal;
};

class NodeActionTest : public EngineFixture {
  protected:
    std::vector<std::string> journal;
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    using J = std::vector<std::string>;
};

}  // namespace

TEST_F(NodeActionTest, ActionsRunBeforeUpdatesAndUpdatesBeforeTimers) {
    Ticking* n = Ticking::create(&journal);
    scene->addChild(n);
    // The timer is set up before the update, so the expected journal proves a fixed order of
    // phases and not the order of these calls.
    n->schedule(timerSelector(&Ticking::timer), 0);
    n->scheduleUpdate();
    n->runAction(MoveTo::create(0, Point(7, 0)));  // lands on the next frame
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"update@7", "timer@7"}));
}

TEST_F(NodeActionTest, DestructionAndCleanupRunStopHooks) {
    Node* a = Node::create();
    scene->addChild(a);
    a->runAction(Noted::create(&journal, 5));
    EXPECT_EQ(a->numberOfRunningActions(), 1u);
    a->removeFromParent(true);
    EXPECT_EQ(journal, (J{"start", "stop"}));
    journal.clear();
    // Destroyed off the stage, its action never having stepped.
    Node* b = Node::create();
    // The start hook runs right here, although the node is on no stage. The stop comes from the
    // node's destruction.
    b->runAction(Noted::create(&journal, 5));
    advanceFrames(1);  // the pool lets go of b
    EXPECT_EQ(journal, (J{"start", "stop"}));
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
}

TEST_F(NodeActionTest, ANodeMayRemoveItselfFromItsOwnActionCallback) {
    // Without cleanup the node still goes away, since after the removal nothing here holds it, and
    // its remaining actions go with it.
    for (bool cleanup : {true, false}) {
        journal.clear();
        Node* drop = Node::create();
        scene->addChild(drop, 0, 2000);
        drop->runAction(Sequence::create(
            Noted::create(&journal, 0.1f),
            CallFuncN::create([cleanup](Node* n) { n->removeFromParent(cleanup); }),
            MoveTo::create(1, Point(5, 5)), nullptr));
        advanceSeconds(2);
        EXPECT_EQ(scene->getChildByTag(2000), nullptr);
        // The one "stop" is the first action ending after 0.1 seconds, before the callback.
        // Removal must not stop it a second time.
        EXPECT_EQ(journal, (J{"start", "stop"}));
    }
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
}

TEST_F(NodeActionTest, ActionsWaitForTheStageAndPauseOffIt) {
    // Held by a reference, since the autorelease pool would otherwise destroy the node during the
    // frames it spends off the stage.
    RefPtr<Node> n(Node::create());
    n->runAction(MoveTo::create(1, Point(60, 0)));
    advanceFrames(30);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n.get());
    advanceFrames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->removeFromParent(false);
    advanceFrames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    scene->addChild(n.get());
    advanceFrames(30);
    // Exactly 60: the last step lands on the target, and the frames spent off the stage did not
    // count.
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(NodeActionTest, UnschedulingLeavesActionsRunning) {
    Ticking* n = Ticking::create(&journal);
    scene->addChild(n);
    n->scheduleUpdate();
    n->runAction(MoveTo::create(1, Point(60, 0)));
    n->unscheduleAllSelectors();
    advanceSeconds(1);
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_TRUE(journal.empty());
}

TEST_F(NodeActionTest, AScenesActionsEndWithIt) {
    Node* n = Node::create();
    scene->addChild(n);
    // Repeating forever never ends by itself, so the "stop" can only come from the scene's end.
    // One frame is too short for a second round.
    n->runAction(RepeatForever::create(Noted::create(&journal, 0.5f)));
    advanceFrames(1);
    runScene(Scene::create());
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"start", "stop"}));
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
}
