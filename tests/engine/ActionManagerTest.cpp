/*
 * Pins down the rules by which the shared action manager walks nodes and their actions during a
 * tick, above all when a call-back or stop hook changes what is running. Actions write to a shared
 * log (hooks_, or the journal in the last test), and each test compares that log, the number of
 * running actions and the number of targets after an exact count of frames. Order matters
 * throughout: nodes go by their first action, a node's actions by start order, and an action
 * started in a tick waits for the next one. Removing a node takes effect at once, while replacing
 * the scene waits for the end of the tick.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "CallbackPiece.h"
#include "kestrel/ActionManager.h"
#include "kestrel/DelayTime.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Log.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/testing/Queries.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;
using actiontest::RecordingAction;
using Hooks = std::vector<std::string>;

namespace {

class ManagerTest : public actiontest::ActionFixture {
  protected:
    RecordingAction* rec(const std::string& name, float duration) {
        return RecordingAction::create(&hooks_, name, duration);
    }
    // The text is copied into the lambda, but the log is reached through `this`, so the entry is
    // written when the action runs and not when it is made.
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { hooks_.push_back(what); });
    }
};

// A layer whose call-backs do what the game's do to their own nodes.
class Layer : public Node {
  public:
    static Layer* create() {
        auto* layer = new Layer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // These two wrappers differ only in the clean-up flag. They give both forms of removal the
    // one-node signature that a CallFuncN selector needs.
    void removeWithCleanup(Node* node) { node->removeFromParent(true); }
    void removeWithoutCleanup(Node* node) { node->removeFromParent(false); }
    std::vector<std::string> calls;
};

TEST_F(ManagerTest, NodesRunInTheOrderOfTheirFirstActionAndActionsInStartOrder) {
    Node* a = addNode();
    Node* b = addNode();
    b->runAction(RepeatForever::create(note("b1")));
    a->runAction(RepeatForever::create(note("a1")));
    b->runAction(RepeatForever::create(note("b2")));
    frames(1);
    // b got its first action before a did, so both of b's actions run before a's, although b2 was
    // started last. The order goes by node first, and only then by action.
    EXPECT_EQ(hooks_, (Hooks{"b1", "b2", "a1"}));

    // Once b has nothing running, its next action puts it last.
    b->stopAllActions();
    // stopAllActions took b out of the manager's order, so this counts as a first action again and
    // b now comes after a.
    b->runAction(RepeatForever::create(note("b3")));
    hooks_.clear();
    frames(1);
    EXPECT_EQ(hooks_, (Hooks{"a1", "b3"}));
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 2u);
    auto running = kestrel::testing::actionsOf(b);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->describe(), "RepeatForever");
}

TEST_F(ManagerTest, ANodeOffTheStageWaitsButItsStartHookRunsAtOnce) {
    // The node has no parent yet, and later leaves it for a while, so this reference is what keeps
    // it alive.
    RefPtr<Node> held(Node::create());
    Node* node = held.get();
    node->runAction(Sequence::create(rec("sound", 0.5f), MoveTo::create(0.5f, Point(60, 0))));
    EXPECT_EQ(hooks_, Hooks{"sound start"});
    EXPECT_TRUE(ActionManager::shared().isTargetPaused(node));
    frames(100);
    EXPECT_EQ(hooks_, Hooks{"sound start"});
    scene_->addChild(node);
    // The 100 frames spent off the stage counted for nothing: the 0.5 s sound still needs its
    // whole 30 frames after the node is added.
    frames(30);
    EXPECT_EQ(hooks_, (Hooks{"sound start", "sound stop"}));
    // Half of the 30-frame move gives x = 30. The pause that follows keeps this progress, and the
    // last 15 frames bring it to 60.
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // Leaving the stage pauses, coming back resumes.
    node->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    scene_->addChild(node);
    frames(15);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ManagerTest, ACallBackMayStopItsOwnNodeAndRunSomethingNew) {
    // The hand's expression re-arms itself from its own sequence.
    Node* hand = addNode(Point(0, 0));
    int armed = 0;
    // Declared before it is assigned, so that the lambda can name itself. It captures the test's
    // locals by reference, and because it re-arms endlessly the hand must be stopped before the
    // test returns.
    std::function<void()> rearm;
    rearm = [&] {
        ++armed;
        // This stops the very sequence whose call-back is running. The manager must let the call
        // return cleanly and must not go on to that sequence's next step, which is why the MoveTo
        // to (100, 0) never shows.
        hand->stopAllActions();
        hand->runAction(Sequence::create(rec("look", 0.1f), CallFunc::create(rearm)));
    };
    hand->runAction(Sequence::create(rec("look", 0.1f), CallFunc::create(rearm),
                                     MoveTo::create(1, Point(100, 0))));
    frames(6);
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(hand->numberOfRunningActions(), 1u);
    EXPECT_EQ(hand->getPosition(), Point(0, 0));
    // "look" logs its stop once, when its 0.1 s are over. Stopping the sequence in the call-back
    // adds no second stop, because the sequence had already moved past that step.
    EXPECT_EQ(hooks_, (Hooks{"look start", "look stop", "look start"}));
    frames(6);
    EXPECT_EQ(armed, 2);
    frames(60);
    // Each round takes 6 frames, so 6 + 6 + 60 = 72 frames give 12 calls.
    EXPECT_EQ(armed, 12);
    EXPECT_EQ(hand->getPosition(), Point(0, 0));
    hand->stopAllActions();
}

TEST_F(ManagerTest, ACallBackMayRemoveItsOwnNode) {
    struct Case {
        const char* how;
        CallNodeSelector remove;
    };
    const Case cases[] = {
        {"with clean-up", callNodeSelector(&Layer::removeWithCleanup)},
        {"without clean-up", callNodeSelector(&Layer::removeWithoutCleanup)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        hooks_.clear();
        Layer* layer = Layer::create();
        scene_->addChild(layer);
        // A cut piece: it falls, then removes itself; the sound beside it is cut.
        Node* piece = Node::create();
        layer->addChild(piece);
        Node* other = Node::create();
        layer->addChild(other);
        // At 5 s this is still running when the piece goes at frame 30, so the removal has to run
        // its stop hook.
        piece->runAction(rec("sound", 5.0f));
        // The move ends at frame 30 and the removal runs in that frame. "after" would follow at
        // once in the same frame if the sequence were not cut short.
        piece->runAction(Sequence::create(MoveTo::create(0.5f, Point(0, -100)),
                                          CallFuncN::create(layer, c.remove), note("after")));
        // Started after the removing sequence, so its turn in frame 30 would come after the
        // removal; "tick" must be missing from the log there. The log is cleared after frame 29 to
        // leave only that frame to compare.
        piece->runAction(RepeatForever::create(note("tick")));
        other->runAction(RepeatForever::create(note("other")));
        frames(29);
        hooks_.clear();
        frames(1);
        // Nothing of the piece runs after its removal; the other node goes on.
        EXPECT_EQ(hooks_, (Hooks{"sound stop", "other"}));
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        // Only the other node still counts as a target, with or without clean-up.
        EXPECT_EQ(kestrel::testing::actionTargetCount(), 1u);
        frames(2);
        EXPECT_EQ(hooks_, (Hooks{"sound stop", "other", "other", "other"}));
        layer->removeFromParent();
        frames(1);
        EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
    }
}

TEST_F(ManagerTest, ACallBackMayReplaceTheScene) {
    Node* node = addNode();
    node->runAction(rec("sound", 3.0f));
    // Here, unlike a removed node, the sequence goes on to "after the call", because the old scene
    // stays until the tick is done. Only then is the 3 s sound stopped.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                         Director::shared().replaceScene(Scene::create());
                                     }),
                                     note("after the call")));
    frames(30);
    // The scene goes at the end of the tick; its actions are stopped with it.
    EXPECT_EQ(hooks_, (Hooks{"sound start", "after the call", "sound stop"}));
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
    frames(5);
}

TEST_F(ManagerTest, ActionsStartedDuringATickTakeTheirFirstStepAtTheNext) {
    Node* a = addNode(Point(0, 0));
    Node* b = addNode(Point(0, 0));
    // a runs first and starts moves on itself and on b, which runs after it.
    a->runAction(CallFunc::create([&] {
        // Both moves have zero length, so each would land in this very tick if it were given a
        // step.
        a->runAction(MoveTo::create(0, Point(5, 0)));
        b->runAction(MoveTo::create(0, Point(7, 0)));
    }));
    // Keeps b registered behind a, so the manager still visits b after the call-back in the same
    // tick. The move added to b must be held back even so.
    b->runAction(DelayTime::create(10));
    frames(1);
    EXPECT_EQ(a->getPosition(), Point(0, 0));
    EXPECT_EQ(b->getPosition(), Point(0, 0));
    frames(1);
    EXPECT_EQ(a->getPosition(), Point(5, 0));
    EXPECT_EQ(b->getPosition(), Point(7, 0));
}

TEST_F(ManagerTest, StopHooksRunExactlyOnceAndMayRunNewActions) {
    Node* node = addNode();
    // Held so that the same object can be started a second time after the node has let it go.
    RefPtr<RecordingAction> first(rec("first", 0.1f));
    node->runAction(first.get());
    frames(6);
    EXPECT_EQ(hooks_, (Hooks{"first start", "first stop"}));
    // The same object may be run again once it has stopped.
    node->runAction(first.get());
    node->stopAllActions();
    // Nothing is running any more, so the second stop adds no entry to the log.
    node->stopAllActions();
    EXPECT_EQ(hooks_, (Hooks{"first start", "first stop", "first start", "first stop"}));

    // A stop hook that runs the next action on its node, at completion and at stop-all.
    hooks_.clear();
    RecordingAction* chained = rec("chained", 0.1f);
    chained->onStop = [this, node] { node->runAction(rec("next", 1.0f)); };
    node->runAction(chained);
    // 0.1 s is 6 frames. The hook runs "next" while the manager is still finishing "chained", and
    // the new action must remain as the only one running.
    frames(6);
    EXPECT_EQ(hooks_, (Hooks{"chained start", "chained stop", "next start"}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    RecordingAction* again = rec("again", 1.0f);
    again->onStop = [this, node] { node->runAction(rec("after stop-all", 1.0f)); };
    node->runAction(again);
    hooks_.clear();
    // "next" and "again" are running, and they stop in start order. The action that the second
    // hook starts is not swept up by the stop-all in progress, so one action is left afterwards.
    node->stopAllActions();
    EXPECT_EQ(hooks_, (Hooks{"next stop", "again stop", "after stop-all start"}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ManagerTest, RefusesWhatCannotRun) {
    Node* a = addNode();
    Node* b = addNode();
    ScaleTo* scale = ScaleTo::create(1, 2);
    a->runAction(scale);
    // An action drives one node at a time. The second run is turned down with a log message, and
    // the first goes on undisturbed.
    b->runAction(scale);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    EXPECT_TRUE(log().contains("already running"));
    ActionManager::shared().addAction(nullptr, a, false);
    // The nullptr only ends the argument list, so this is a valid sequence of one step. With the
    // first scale it makes the two running actions counted below; the null action added nothing.
    a->runAction(Sequence::create(ScaleTo::create(1, 3), nullptr));
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr, nullptr), nullptr);
    EXPECT_EQ(a->numberOfRunningActions(), 2u);
    frames(60);
    // Both scales end at frame 60, and the one started later has the last word. The result is 3
    // and not 4, so scales on one node do not add up as moves do.
    EXPECT_EQ(a->getScale(), 3);
}

TEST_F(ManagerTest, ResetDropsEverythingWithoutHooks) {
    Node* node = addNode();
    node->runAction(rec("sound", 1.0f));
    // Drops the start entry, so a stop hook run by the reset would be the only thing in the log.
    hooks_.clear();
    kestrel::testing::reset(ActionManager::shared());
    EXPECT_TRUE(hooks_.empty());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
}

using ActionManagerCallbackTest = callback_test::PieceFixture;
using callback_test::J;
using callback_test::Piece;

TEST_F(ActionManagerCallbackTest, ANodeGoneInAnotherNodesActionTakesNoFurtherStep) {
    Piece* first = piece("first");
    Piece* second = piece("second");
    first->runAction(RepeatForever::create(CallFunc::create([&] {
        journal.push_back("first");
        // The third entry is "first" in frame 2, so `second` is removed just before its own turn
        // and logs nothing more. In frame 3 the size is 4, so the removal is not tried again.
        if (journal.size() == 3) second->removeFromParent(false);
    })));
    second->runAction(
        RepeatForever::create(CallFunc::create([&] { journal.push_back("second"); })));
    advanceFrames(3);
    EXPECT_EQ(journal, (J{"first", "second", "first", "first"}));
    // Leaving without clean-up still destroys the piece, so a manager that kept stepping it would
    // touch a dead node.
    EXPECT_EQ(Piece::alive, 1);
}

}  // namespace
