/*
 * Drives the scheduler frame by frame and checks on which frame, and in which order, timers and
 * updates are called. A test schedules callbacks on a node in a running scene, advances the clock,
 * then compares the recorded frame numbers; the expected values rest on 60 frames to a second.
 * Where order matters, the callbacks write to a journal that nodes can share. Hooks run inside the
 * callbacks, which lets a test schedule, unschedule or remove nodes in the middle of a tick.
 */
#include <string>
#include <vector>

#include "CallbackPiece.h"
#include "EngineFixture.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Layer.h"
#include "kestrel/Repeat.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;

namespace {

// Records the frame of every call of its callbacks.
class Clocked : public Node {
  public:
    // The pool owns the new node, so it has to be added to a parent or retained before the pool
    // drains.
    static Clocked* create() {
        auto* n = new Clocked();
        n->autorelease();
        return n;
    }
    std::vector<std::uint64_t> a, b;
    std::vector<std::string>* journal = nullptr;
    std::function<void(Clocked*)> onA, onB;
    std::string name = "n";

    void fireA(float) {
        a.push_back(frame());
        note("a");
        // The call is recorded before the hook runs, so a hook reading a.size() counts the current
        // call too.
        if (onA) onA(this);
    }
    void fireB(float) {
        b.push_back(frame());
        note("b");
        if (onB) onB(this);
    }
    void update(float) override { note("update"); }

  private:
    static std::uint64_t frame() { return Director::shared().getTotalFrames(); }
    void note(const char* what) {
        if (journal) journal->push_back(name + "." + what);
    }
};

// A timer is found by its node and selector together, so A and B on one node are separate timers.
const TimerSelector A = timerSelector(&Clocked::fireA);
const TimerSelector B = timerSelector(&Clocked::fireB);

// Tests compare absolute frame numbers, so starting the scene must leave the count where the first
// advanced frame is number 1.
class SchedulerTest : public EngineFixture {
  protected:
    Clocked* node = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        Scene* scene = Scene::create();
        node = Clocked::create();
        scene->addChild(node);
        runScene(scene);
    }
};

// Gives n frame numbers, step apart: multiples(180, 240, 15) runs 180, 420 and so on up to 3540.
std::vector<std::uint64_t> multiples(std::uint64_t first, std::uint64_t step, std::size_t n) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(first + step * i);
    return out;
}

}  // namespace

TEST_F(SchedulerTest, PeriodicTimersDoNotDriftOverAMinute) {
    node->schedule(A, 1.0f);
    node->schedule(B, 4.0f, kRepeatForever, 3.0f);  // first after 3 s, then every 4 s
    advanceSeconds(60);
    EXPECT_EQ(node->a, multiples(60, 60, 60));
    EXPECT_EQ(node->b, multiples(180, 240, 15));
}

TEST_F(SchedulerTest, PendingOneShotKeepsItsFirstDueTime) {
    node->scheduleOnce(A, 2.0f);
    advanceSeconds(1);
    // Had this restarted the delay at frame 60, the call would come at 180 instead of 120.
    node->scheduleOnce(A, 2.0f);  // still pending: changes nothing
    ASSERT_EQ(timersOf(node).size(), 1u);
    EXPECT_NEAR(timersOf(node)[0].dueIn, 1.0, 1e-4);
    advanceSeconds(3);
    EXPECT_EQ(node->a, std::vector<std::uint64_t>{120});
}

TEST_F(SchedulerTest, TheTimeUntilATimersNextCallIsKnownToTheGame) {
    Scheduler& scheduler = Scheduler::shared();
    // A negative time means that no such timer is scheduled.
    EXPECT_LT(scheduler.timeUntilCall(node, A), 0.0);
    node->scheduleOnce(A, 2.0f);
    node->schedule(B, 0.5f);
    advanceSeconds(0.5);
    EXPECT_NEAR(scheduler.timeUntilCall(node, A), 1.5, 1e-4);
    // While the target is paused its clock waits too.
    scheduler.pauseTarget(node);
    advanceSeconds(1);
    EXPECT_NEAR(scheduler.timeUntilCall(node, A), 1.5, 1e-4);
    scheduler.resumeTarget(node);
    node->unschedule(B);
    EXPECT_LT(scheduler.timeUntilCall(node, B), 0.0);
    advanceSeconds(2);
    EXPECT_EQ(node->a.size(), 1u);
    EXPECT_LT(scheduler.timeUntilCall(node, A), 0.0);
}

TEST_F(SchedulerTest, ReschedulingARepeatingTimerOnlyChangesItsInterval) {
    node->schedule(A, 1.0f);
    advanceFrames(60);
    // At frame 60 the interval becomes 30 frames, giving 90 and 120.
    node->schedule(A, 0.5f);
    advanceFrames(61);
    EXPECT_EQ(node->a, (std::vector<std::uint64_t>{60, 90, 120}));
    EXPECT_EQ(timersOf(node).size(), 1u);
}

TEST_F(SchedulerTest, DelayZeroAndTimersMadeInATickFireOnTheNextTick) {
    node->scheduleOnce(A, 0);
    node->onA = [](Clocked* n) { n->scheduleOnce(B, 0); };
    advanceFrames(1);
    EXPECT_EQ(node->a, std::vector<std::uint64_t>{1});
    EXPECT_TRUE(node->b.empty());  // made during tick 1
    advanceFrames(2);
    EXPECT_EQ(node->b, std::vector<std::uint64_t>{2});
}

TEST_F(SchedulerTest, AOneShotMayScheduleItselfAgainFromItsCallback) {
    node->scheduleOnce(A, 0.5f);
    node->onA = [](Clocked* n) {
        if (n->a.size() < 3) n->scheduleOnce(A, 0.5f);
    };
    advanceSeconds(3);
    EXPECT_EQ(node->a, (std::vector<std::uint64_t>{30, 60, 90}));
}

TEST_F(SchedulerTest, AtMostOneCallPerTick) {
    // Five repeats follow the first call, six in all. The interval is far shorter than a frame,
    // yet missed intervals are not made up within a tick: the calls spread over frames 1 to 6.
    node->schedule(A, 0.001f, 5, 0);
    advanceFrames(10);
    EXPECT_EQ(node->a, multiples(1, 1, 6));
}

TEST_F(SchedulerTest, UnschedulingWhatIsNotScheduledDoesNothing) {
    node->schedule(A, 1.0f);
    node->unschedule(B);
    Node* stranger = Node::create();
    stranger->unschedule(A);
    stranger->unscheduleAllSelectors();
    stranger->unscheduleUpdate();
    advanceSeconds(1);
    EXPECT_EQ(node->a.size(), 1u);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndTimersInSchedulingOrder) {
    std::vector<std::string> journal;
    Clocked* other = Clocked::create();
    other->name = "m";
    runningScene()->addChild(other);
    node->journal = other->journal = &journal;
    other->schedule(B, 0);
    node->schedule(A, 0);
    // Order goes by timer and not by node: m's two calls have n's between them.
    other->schedule(A, 0);
    node->scheduleUpdate();  // scheduled last, runs first
    advanceFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"n.update", "m.b", "n.a", "m.a"}));
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackSilencesTheTargetAtOnce) {
    std::vector<std::string> journal;
    node->journal = &journal;
    node->scheduleUpdate();
    node->schedule(A, 0.5f);
    node->schedule(B, 0.5f);
    // Both timers fall due at frame 30 and A comes first, so B must be dropped within the same
    // tick. A later update would also show, as the journal would no longer end in n.a.
    node->onA = [](Clocked* n) { n->unscheduleAllSelectors(); };
    advanceSeconds(2);
    EXPECT_EQ(journal.back(), "n.a");
    EXPECT_TRUE(node->b.empty());
    EXPECT_FALSE(node->isUpdateScheduled());
    EXPECT_TRUE(timersOf(node).empty());
}

TEST_F(SchedulerTest, TimersWaitWhileTheNodeIsOffTheStage) {
    // Holds the node while it has no parent, here and after the removal.
    RefPtr<Clocked> loose(Clocked::create());
    loose->schedule(A, 1.0f);
    advanceSeconds(2);
    EXPECT_TRUE(loose->a.empty());
    node->addChild(loose.get());  // frame 120
    advanceSeconds(1);
    EXPECT_EQ(loose->a, std::vector<std::uint64_t>{180});
    advanceFrames(30);
    loose->removeFromParent(false);  // half-way through its second second
    advanceSeconds(5);
    EXPECT_EQ(loose->a.size(), 1u);
    // Frame 510: the 30 frames left over at the removal run out at 540.
    node->addChild(loose.get());
    advanceFrames(30);
    EXPECT_EQ(loose->a, (std::vector<std::uint64_t>{180, 540}));
}

TEST_F(SchedulerTest, ANodeMayRemoveItselfFromItsOwnTimer) {
    for (bool cleanup : {true, false}) {
        Clocked* child = Clocked::create();
        node->addChild(child, 0, 7);
        child->schedule(A, 0);
        // B is due in the same tick, after A has taken the node out of the tree.
        child->schedule(B, 0);
        child->onA = [cleanup](Clocked* n) { n->removeFromParent(cleanup); };
        advanceFrames(3);
        EXPECT_EQ(node->getChildByTag(7), nullptr);
        EXPECT_TRUE(kestrel::testing::pendingTimers().empty() ||
                    kestrel::testing::pendingTimers()[0].target != child);
    }
}

TEST_F(SchedulerTest, RemovalWithCleanupDropsTimersAndDestructionToo) {
    Clocked* child = Clocked::create();
    node->addChild(child);
    child->schedule(A, 1.0f);
    child->scheduleUpdate();
    child->retain();
    node->removeChild(child, true);
    EXPECT_TRUE(timersOf(child).empty());
    EXPECT_FALSE(child->isUpdateScheduled());
    // A timer made after the cleanup: it must neither keep the node alive nor outlast it.
    child->schedule(A, 1.0f);
    child->release();
    advanceFrames(1);  // the pool lets go of it: destroyed
    EXPECT_EQ(kestrel::testing::timerCount(), 0u);
}

using SchedulerCallbackTest = callback_test::PieceFixture;
using callback_test::J;
using callback_test::Piece;

TEST_F(SchedulerCallbackTest, ANodeGoneInAnotherNodesTimerDoesNothingMoreThatTick) {
    Piece* first = piece("first");
    Piece* second = piece("second");
    first->schedule(timerSelector(&Piece::timer), 0);
    second->schedule(timerSelector(&Piece::timer), 0);
    second->runAction(RepeatForever::create(CallFunc::create([&] { journal.push_back("act"); })));
    advanceFrames(1);
    EXPECT_EQ(journal, (J{"act", "first:timer", "second:timer"}));
    journal.clear();
    Piece* doomed = second;
    first->onTimer = [&doomed] {
        if (doomed) doomed->removeFromParent();
        // Cleared because the hook runs again on the second tick, when the node is gone.
        doomed = nullptr;
    };
    advanceFrames(2);
    // In the first tick the action had run before the removal; the second node's timer was still
    // due but stayed silent.
    EXPECT_EQ(journal, (J{"act", "first:timer", "first:timer"}));
    EXPECT_EQ(Piece::alive, 1);
}
