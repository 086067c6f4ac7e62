/*
 * Runs scripted actions on nodes one frame at a time and compares the shared hooks_ log, node
 * state and call counts with frame numbers worked out by hand at 60 frames a second. Recording
 * actions write "name start" and "name stop" into that log, so its order shows when a sequence,
 * spawn or repeat enters and leaves its inner actions. Starting an action fires its start hook at
 * once, but progress comes only from later frames. Tests that check several phases therefore clear
 * the log between them, and the node must be set up before the action is started.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "kestrel/ActionManager.h"
#include "kestrel/DelayTime.h"
#include "kestrel/InstantActions.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/RotateActions.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;
using actiontest::RecordingAction;
using Hooks = std::vector<std::string>;

namespace {

class HooksTest : public actiontest::ActionFixture {
  protected:
    // Hands over the address of hooks_, so actions made here write into one vector and their hooks
    // can be compared in the order they ran, even across nodes. The fixture must outlive the
    // actions for that pointer to stay valid.
    RecordingAction* rec(const std::string& name, float duration) {
        return RecordingAction::create(&hooks_, name, duration);
    }
    // Frames until the hooks log changes, at most `limit`.
    int framesUntilHook(int limit) {
        // Only the size is compared, so several hooks in one frame count as one change. The result
        // counts from 1: a hook in the very next frame gives 1, and -1 means that `limit` frames
        // passed in silence.
        const std::size_t before = hooks_.size();
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (hooks_.size() != before) return i;
        }
        return -1;
    }
};

TEST_F(HooksTest, StartRunsAtOnceAndStopWhenTheDurationIsOver) {
    Node* node = addNode();
    // The RefPtr keeps the action alive after the node has dropped it, so updates() and lastT()
    // can still be read once it has finished.
    RefPtr<RecordingAction> sound(rec("voice", 1.0f));
    node->runAction(sound.get());
    EXPECT_EQ(hooks_, Hooks{"voice start"});
    EXPECT_EQ(sound->updates(), 0);
    EXPECT_EQ(framesUntilHook(100), 60);
    EXPECT_EQ(hooks_, (Hooks{"voice start", "voice stop"}));
    // One second is 60 frames and each gives one update. The last one lands on exactly 1, so an
    // action sees its full progress before its stop hook runs.
    EXPECT_EQ(sound->updates(), 60);
    EXPECT_EQ(sound->lastT(), 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(HooksTest, ASequenceStartsEachStepWhenReachedAndStopsItWhenMovingOn) {
    Node* node = addNode();
    node->runAction(Sequence::create(rec("first", 1.0f), rec("second", 2.0f)));
    EXPECT_EQ(hooks_, Hooks{"first start"});
    EXPECT_EQ(framesUntilHook(200), 60);
    // The stop of the first step and the start of the second fall in the same frame, frame 60.
    // framesUntilHook returned once for both, and the next call counts the 120 frames of the 2 s
    // step from there.
    EXPECT_EQ(hooks_, (Hooks{"first start", "first stop", "second start"}));
    EXPECT_EQ(framesUntilHook(200), 120);
    EXPECT_EQ(hooks_.back(), "second stop");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(HooksTest, StopAllAndDestructionRunTheStopHooksOfEveryInnerAction) {
    struct Case {
        const char* how;
        bool destroy;
    };
    for (const Case& c : {Case{"stop all", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.how);
        hooks_.clear();
        Node* node = addNode();
        node->runAction(rec("alone", 3.0f));
        node->runAction(Sequence::create(DelayTime::create(0.5f), rec("in sequence", 3.0f)));
        // The scale lasts 4 s, longer than the 3 s recorder beside it, so the spawn is still under
        // way when the node is stopped.
        node->runAction(Spawn::create(rec("in spawn", 3.0f), ScaleTo::create(4, 2)));
        node->runAction(RepeatForever::create(rec("repeated", 0.5f)));
        // 40 frames are about 0.67 s. The 0.5 s delay is over, so "in sequence" has started and
        // owes a stop. "repeated" finished its first round at frame 30 and is 10 frames into the
        // second, so it owes one stop as well.
        frames(40);
        hooks_.clear();
        if (c.destroy) {
            // Nothing in the test holds a reference to the node, so taking it from its parent has
            // to end its actions just as an explicit stop does.
            node->removeFromParent();
        } else {
            node->stopAllActions();
        }
        // The stops come in the order in which the actions were started on the node, and an inner
        // action reports its stop through its container.
        EXPECT_EQ(hooks_,
                  (Hooks{"alone stop", "in sequence stop", "in spawn stop", "repeated stop"}));
        EXPECT_EQ(kestrel::testing::actionTargetCount(), 0u);
        // 200 frames are about 3.3 s, more than the 3 s of the longest recorder, so a survivor
        // would have had time to log its own end.
        frames(200);
        // Nothing is started again; the stopped actions are gone.
        EXPECT_EQ(hooks_.size(), 4u);
        EXPECT_EQ(RecordingAction::alive, 0);
    }
}

TEST_F(HooksTest, SpawnAndRepeatPassTheirHooksOn) {
    Node* node = addNode();
    node->runAction(Spawn::create(rec("short", 0.5f), rec("long", 1.0f)));
    EXPECT_EQ(hooks_, (Hooks{"short start", "long start"}));
    // "short" stops at frame 30 while the spawn goes on. "long" stops 30 frames later, at its own
    // 1 s, and takes the spawn with it.
    EXPECT_EQ(framesUntilHook(100), 30);
    EXPECT_EQ(hooks_.back(), "short stop");
    EXPECT_EQ(framesUntilHook(100), 30);
    EXPECT_EQ(hooks_.back(), "long stop");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    hooks_.clear();
    node->runAction(Repeat::create(rec("cycle", 0.5f), 3));
    // Three rounds of 0.5 s make 90 frames. Each round gives its own start and stop, so the inner
    // action is started afresh and not just rewound.
    frames(90);
    EXPECT_EQ(hooks_, (Hooks{"cycle start", "cycle stop", "cycle start", "cycle stop",
                             "cycle start", "cycle stop"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(HooksTest, ASpawnLastsAsLongAsItsLongestPart) {
    Node* node = addNode(Point(0, 0));
    node->setOpacity(0);
    int ended = 0;
    // The scale ends at frame 90 and the move at frame 120. The call-back sits behind the spawn,
    // so at frame 119 it has not run, and at frame 120 the last move step and the call happen
    // together.
    node->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(1.5f, 2), MoveTo::create(2.0f, Point(376, 320))),
        CallFunc::create([&ended] { ++ended; })));
    frames(90);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_NE(node->getPosition(), Point(376, 320));
    frames(29);
    EXPECT_EQ(ended, 0);
    frames(1);
    EXPECT_EQ(node->getPosition(), Point(376, 320));
    EXPECT_EQ(ended, 1);
}

TEST_F(HooksTest, LeftOverTimeCarriesIntoTheNextStep) {
    // Ten steps of 1.5 frames each: 15 frames with carried time, 20 without.
    Node* node = addNode();
    int done = 0;
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 10; ++i) steps.push_back(DelayTime::create(0.025f));
    steps.push_back(CallFunc::create([&done] { ++done; }));
    node->runAction(Sequence::create(steps));
    // 14 frames are 0.233 s, short of the 0.25 s total; the 15th reaches it, and the call-back at
    // the end runs in that same frame.
    frames(14);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);

    // The carried part counts in the next step's progress.
    RecordingAction* next = rec("next", 1.0f);
    node->runAction(Sequence::create(DelayTime::create(0.01f), next));
    frames(1);
    // One frame is 0.01667 s. The delay uses 0.01 s, and the remaining 0.00667 s becomes the first
    // progress of the 1 s step. Without the carry it would be 0 here.
    EXPECT_NEAR(next->lastT(), (1.0f / 60 - 0.01f) / 1.0f, 1e-6);
}

TEST_F(HooksTest, ZeroLengthStepsCompleteWhenReached) {
    // The drop loop: slide, vanish at once, wait, jump back in 0.00001 s, show at once.
    Node* drop = addNode(Point(100, 200));
    drop->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.5f, Point(100, 160)), ScaleTo::create(0, 0), DelayTime::create(0.5f),
        MoveTo::create(0.00001f, Point(100, 200)), ScaleTo::create(0, 1))));
    // The slide takes 90 frames, and the zero-length scale behind it completes in the same frame,
    // so the drop is in place and hidden at once.
    frames(90);
    EXPECT_EQ(drop->getPosition(), Point(100, 160));
    EXPECT_EQ(drop->getScale(), 0.0f);
    frames(30);
    // Jumped back and shown in the frame the wait ended, then sliding again.
    EXPECT_EQ(drop->getScale(), 1.0f);
    EXPECT_NEAR(drop->getPositionY(), 200, 1e-4);
    frames(1);
    // The slide covers 40 units in 90 frames, so its first full frame moves the drop by 0.444,
    // from 200 to about 199.556.
    EXPECT_NEAR(drop->getPositionY(), 200 - 40.0f / 90, 1e-3);

    // Instant steps all happen in one frame.
    Node* node = addNode(Point(1, 1));
    std::vector<int> calls;
    node->runAction(Sequence::create(Place::create(Point(5, 5)), ScaleTo::create(0, 3),
                                     CallFunc::create([&] { calls.push_back(1); }),
                                     DelayTime::create(0), MoveTo::create(0, Point(7, 7)),
                                     CallFunc::create([&] { calls.push_back(2); }), nullptr));
    // Starting a sequence moves nothing, even when its first step is instant; the steps wait for
    // the next tick.
    EXPECT_EQ(node->getPosition(), Point(1, 1));
    frames(1);
    EXPECT_EQ(node->getPosition(), Point(7, 7));
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(HooksTest, ARepeatForeverOfOneCallBackCallsItOncePerFrame) {
    Node* layer = addNode();
    int calls = 0;
    layer->runAction(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
    EXPECT_EQ(calls, 0);
    // A round of zero length uses up no time, so a repeat that went on until the frame's time was
    // spent would never return. One round per frame is the rule. The ASSERT ends the loop at the
    // first wrong count.
    for (int i = 1; i <= 100; ++i) {
        frames(1);
        ASSERT_EQ(calls, i);
    }
    int wrapped = 0;
    // The same limit holds when the zero length is the sum of a sequence's steps.
    layer->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&wrapped] { ++wrapped; }), DelayTime::create(0))));
    frames(10);
    EXPECT_EQ(wrapped, 10);
}

TEST_F(HooksTest, RepeatsCaptureTheirStartValuesAgainEachTime) {
    Node* node = addNode(Point(0, 0));
    // 3 rounds of 0.1 s are 18 frames. Each round begins from the value the last one left, so 10 +
    // 10 + 10 gives 30; with the start value captured only once, each round would end at 10.
    node->runAction(Repeat::create(RotateBy::create(0.1f, 10), 3));
    node->runAction(Repeat::create(JumpBy::create(0.1f, Point(10, 0), 4, 1), 3));
    frames(18);
    EXPECT_NEAR(node->getRotation(), 30, 1e-4);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // The title's wiggle: one cycle of 3.3 s, repeated forever.
    Node* title = addNode();
    // 1080 is three full turns. The later expectation of 10, not 1090, shows that RotateTo ends on
    // the given angle itself and does not add it to the turns already made.
    title->setRotation(1080);
    Sequence* cycle = Sequence::create(
        ScaleTo::create(0.2f, 1.1f),
        Repeat::create(Sequence::create(RotateTo::create(0.2f, 10), RotateTo::create(0.2f, -10)),
                       3),
        RotateTo::create(0.2f, 0), ScaleTo::create(0.2f, 1.0f), DelayTime::create(1.5f));
    // 0.2 + 3 × 0.4 + 0.2 + 0.2 + 1.5 = 3.3 s, or 198 frames. A nested repeat counts with all its
    // rounds.
    EXPECT_FLOAT_EQ(cycle->getDuration(), 3.3f);
    title->runAction(RepeatForever::create(cycle));
    // 12 frames for the scale, then 12 for the first turn to 10; the next 12 turn it to -10.
    frames(12 + 12);
    EXPECT_NEAR(title->getRotation(), 10, 1e-4);
    frames(12);
    EXPECT_NEAR(title->getRotation(), -10, 1e-4);
    // Runs out the rest of the 198-frame cycle. The 12 frames after that belong to the second
    // cycle's first step, so the scale is back at 1.1.
    frames(198 - 36);
    EXPECT_NEAR(title->getRotation(), 0, 1e-4);
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    frames(12);
    EXPECT_FLOAT_EQ(title->getScale(), 1.1f);
}

TEST_F(HooksTest, ReversedAndCopiedCustomActionsKeepTheirKind) {
    Node* node = addNode();
    Sequence* sequence = Sequence::create(rec("a", 0.5f), rec("b", 1.0f));
    // Reversing swaps the order of the steps and reverses each step too. The log shows "b' start"
    // first, where the mark in the name tells a reversed recorder from the original.
    Sequence* back = sequence->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.5f);
    node->runAction(back);
    EXPECT_EQ(hooks_, Hooks{"b' start"});
    Sequence* copy = sequence->clone();
    ASSERT_NE(copy, nullptr);
    // The cast fails if cloning turned the recorder into a plain base action. The name "a" without
    // a mark shows that reverse() left the source sequence as it was, and the pointer comparison
    // shows that the steps are copied and not shared.
    auto* first = dynamic_cast<RecordingAction*>(copy->steps()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "a");
    EXPECT_NE(first, sequence->steps()[0].get());
}

}  // namespace
