/*
 * Runs each nest of timed actions twice, on two nodes in one scene, and demands that both go
 * alike. One node's nest is built from the engine's own actions, the other's from subclasses of
 * them that override nothing, so only the dynamic type differs. A table holds the nest shapes as
 * functions that take a factory of timed actions, which lets one shape be built from either set.
 * Every frame the test compares the nodes' visible state and the time counted at each level of the
 * two trees. A second test puts an action with a step of its own into a nest and counts the calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "kestrel/Actions.h"

using namespace kestrel;

namespace {

// Game-made subclasses of the engine's timed actions, each taking its own
// virtual step. Nests of them are the yardstick for the same nests of the
// engine's own actions.
class GameMove : public MoveTo {
  public:
    // The new action goes to the autorelease pool before it is returned, so a caller that wants to
    // keep it must hand it to a node, a containing action or a RefPtr.
    static GameMove* create(float duration, const Point& to) {
        auto* action = new GameMove();
        action->initWithDuration(duration);
        action->end_ = to;
        action->autorelease();
        return action;
    }
};

class GameScale : public ScaleTo {
  public:
    static GameScale* create(float duration, float scale) {
        auto* action = new GameScale();
        action->initWithDuration(duration);
        // One factor fills both axes; the comparison still reads X and Y separately.
        action->endX_ = scale;
        action->endY_ = scale;
        action->autorelease();
        return action;
    }
};

class GameDelay : public DelayTime {
  public:
    static GameDelay* create(float duration) {
        auto* action = new GameDelay();
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
};

class GameFade : public FadeTo {
  public:
    static GameFade* create(float duration, uint8_t opacity) {
        auto* action = new GameFade();
        action->initWithDuration(duration);
        action->end_ = opacity;
        action->autorelease();
        return action;
    }
};

class GameTurn : public RotateBy {
  public:
    // The angle is relative: the star turns by 33.3 degrees and later by -33.3, so a full cycle
    // ends at the rotation it began with.
    static GameTurn* create(float duration, float degrees) {
        auto* action = new GameTurn();
        action->initWithDuration(duration);
        action->angle_ = degrees;
        action->autorelease();
        return action;
    }
};

// A game's own timed action with a step of its own.
class CountingWait : public ActionInterval {
  public:
    // The counter is borrowed, not owned. It must be non-null and stay valid for as long as the
    // action is stepped, since step() writes through it unchecked.
    static CountingWait* create(float duration, int* steps) {
        auto* action = new CountingWait();
        action->initWithDuration(duration);
        action->steps_ = steps;
        action->autorelease();
        return action;
    }
    // Counts the call, then leaves the timing to the base and passes its result on unchanged, so
    // inside a sequence the wait lasts as long as a plain interval.
    float step(float dt) override {
        ++*steps_;
        return ActionInterval::step(dt);
    }

  private:
    int* steps_ = nullptr;
};

// Makes the timed actions of a nest, either the engine's own or the game's.
struct Leaves {
    // Picks the set for every method below: true for the game's subclasses, false for the engine's
    // classes.
    bool game;
    FiniteTimeAction* move(float duration, const Point& to) const {
        // The cast gives the conditional the type FiniteTimeAction* whichever arm is taken.
        return game ? static_cast<FiniteTimeAction*>(GameMove::create(duration, to))
                    : MoveTo::create(duration, to);
    }
    FiniteTimeAction* scale(float duration, float scale) const {
        return game ? static_cast<FiniteTimeAction*>(GameScale::create(duration, scale))
                    : ScaleTo::create(duration, scale);
    }
    FiniteTimeAction* fade(float duration, uint8_t opacity) const {
        return game ? static_cast<FiniteTimeAction*>(GameFade::create(duration, opacity))
                    : FadeTo::create(duration, opacity);
    }
    FiniteTimeAction* turn(float duration, float degrees) const {
        return game ? static_cast<FiniteTimeAction*>(GameTurn::create(duration, degrees))
                    : RotateBy::create(duration, degrees);
    }
    FiniteTimeAction* delay(float duration) const {
        return game ? static_cast<FiniteTimeAction*>(GameDelay::create(duration))
                    : DelayTime::create(duration);
    }
};

struct Nest {
    const char* name;
    // Builds a fresh tree on each call. The test calls it once for each node, so the two sides
    // never share an action or its counted time.
    std::function<Action*(const Leaves&)> make;
};

const Nest kNests[] = {
    {"a hand's back and forth",
     [](const Leaves& l) {
         // The nodes start at (405, 258), so the hand goes 5 to the left in one second and back in
         // the next.
         return RepeatForever::create(
             Sequence::create(l.move(1, Point(400, 258)), l.move(1, Point(405, 258))));
     }},
    {"a dress's pulse",
     [](const Leaves& l) {
         return RepeatForever::create(Sequence::create(l.scale(0.5f, 0.9f), l.scale(0.5f, 1)));
     }},
    {"a glowing, turning star",
     [](const Leaves& l) {
         return RepeatForever::create(Sequence::create(l.fade(0.4f, 60), l.turn(0.7f, 33.3f),
                                                       l.fade(0.4f, 255), l.turn(0.7f, -33.3f)));
     }},
    {"a lone move", [](const Leaves& l) { return l.move(1.3f, Point(3.3333333f, -5)); }},
    {"a sequence with steps of no length and of one frame",
     [](const Leaves& l) {
         // These steps put several boundaries close together. With frames of 0.021 s a frame is
         // longer than the 1/60 s step, and the move of length 0 has to land without taking any
         // time.
         return Sequence::create(l.move(0.25f, Point(10, 0)), l.move(0, Point(20, 0)),
                                 l.move(1.0f / 60, Point(30, 0)), l.delay(0.1f),
                                 l.move(0.7f, Point(-1, 2)));
     }},
    {"a repeated sequence",
     [](const Leaves& l) {
         // Three passes of 0.3 + 0.2 + 0.4 s make 2.7 s, so the nest finishes within the 200
         // frames at either frame length, and the frames after its end are compared too.
         return Repeat::create(
             Sequence::create(l.move(0.3f, Point(0, 7)), l.delay(0.2f), l.scale(0.4f, 2)), 3);
     }},
    {"a repeat of a repeat",
     [](const Leaves& l) {
         // Near one million a float moves in steps of 0.0625, so even a small difference in the
         // arithmetic shows in X.
         return RepeatForever::create(Repeat::create(l.move(0.35f, Point(1e6f, 0.1f)), 2));
     }},
    {"a sequence holding a repeated sequence",
     [](const Leaves& l) {
         return Sequence::create(
             Repeat::create(Sequence::create(l.move(0.2f, Point(5, 5)), l.scale(0.3f, 0.5f)), 2),
             l.move(0.5f, Point(-5, -5)));
     }},
    {"deeper than most",
     [](const Leaves& l) {
         // Five containers lie around the innermost move. The inner sequence takes 2 x 0.1 + 0.05
         // = 0.25 s, its repeat 0.5 s, and the scale brings the cycle to 0.7 s.
         return RepeatForever::create(Sequence::create(
             Repeat::create(
                 Sequence::create(Repeat::create(l.move(0.1f, Point(2, 3)), 2), l.delay(0.05f)), 2),
             l.scale(0.2f, 1.5f)));
     }},
};

class NestTest : public actiontest::ActionFixture {};

// The time counted so far by every timed action of a nest, in nest order.
void countedTimes(const Action* action, std::vector<float>& times) {
    // The checks are separate ifs, not a chain, because a container that is itself an
    // ActionInterval must add its own time before its children add theirs. Nests of the same shape
    // thus give lists that match index by index.
    if (auto* timed = dynamic_cast<const ActionInterval*>(action))
        times.push_back(timed->getElapsed());
    if (auto* forever = dynamic_cast<const RepeatForever*>(action))
        countedTimes(forever->innerAction(), times);
    if (auto* repeat = dynamic_cast<const Repeat*>(action))
        countedTimes(repeat->innerAction(), times);
    if (auto* sequence = dynamic_cast<const Sequence*>(action))
        for (const auto& step : sequence->steps()) countedTimes(step.get(), times);
}

// Starts the walk with an empty list. Comparing two results also compares their sizes, so a
// difference in shape fails as well.
std::vector<float> countedTimes(const Action* action) {
    std::vector<float> times;
    countedTimes(action, times);
    return times;
}

TEST_F(NestTest, TheEnginesOwnActionsGoFrameByFrameExactlyAsTheGamesSubclasses) {
    // At 1/60 s a one-second step ends on a frame, the 60th; at 0.021 s it ends inside the 48th
    // and leaves time over for the next step. 200 frames cover about 3.3 s and 4.2 s.
    for (const double interval : {1.0 / 60, 0.021}) {
        Director::shared().setAnimationInterval(interval);
        for (const Nest& nest : kNests) {
            SCOPED_TRACE(testing::Message() << nest.name << ", frames of " << interval << " s");
            Node* ours = addNode(Point(405, 258));
            Node* theirs = addNode(Point(405, 258));
            // The references keep both trees alive for countedTimes() after a finite nest has
            // ended: the lone move of 1.3 s is over long before frame 200.
            const RefPtr<Action> ourNest(ours->runAction(nest.make(Leaves{false})));
            const RefPtr<Action> theirNest(theirs->runAction(nest.make(Leaves{true})));
            for (int frame = 1; frame <= 200; ++frame) {
                frames(1);
                // The comparison is exact, with no tolerance for rounding. ASSERT ends the test at
                // the first frame that differs, before later frames repeat the same failure.
                ASSERT_EQ(ours->getPositionX(), theirs->getPositionX()) << "frame " << frame;
                ASSERT_EQ(ours->getPositionY(), theirs->getPositionY()) << "frame " << frame;
                ASSERT_EQ(ours->getScaleX(), theirs->getScaleX()) << "frame " << frame;
                ASSERT_EQ(ours->getScaleY(), theirs->getScaleY()) << "frame " << frame;
                ASSERT_EQ(ours->getOpacity(), theirs->getOpacity()) << "frame " << frame;
                ASSERT_EQ(ours->getRotation(), theirs->getRotation()) << "frame " << frame;
                ASSERT_EQ(ours->numberOfRunningActions(), theirs->numberOfRunningActions())
                    << "frame " << frame;
                ASSERT_EQ(countedTimes(ourNest.get()), countedTimes(theirNest.get()))
                    << "frame " << frame;
            }
            // Both nodes leave the scene so that endless nests do not run on beside the next pair.
            ours->removeFromParent();
            theirs->removeFromParent();
        }
    }
}

TEST_F(NestTest, AGamesOwnStepIsTakenOnEveryFrameInsideANest) {
    int steps = 0;
    Node* node = addNode(Point(0, 0));
    // At 60 frames a second the wait takes frames 1 to 30 and the move frames 31 to 60. Frame 60
    // also begins the next wait, which gives step 31, and 29 more frames bring the count to 60.
    node->runAction(RepeatForever::create(
        Sequence::create(CountingWait::create(0.5f, &steps), MoveTo::create(0.5f, Point(9, 0)))));
    frames(30);
    EXPECT_EQ(steps, 30);
    frames(29);
    EXPECT_EQ(steps, 30) << "the move's half of the cycle";
    // The move lands and the next cycle starts with the time left over.
    frames(1);
    EXPECT_EQ(node->getPosition(), Point(9, 0));
    EXPECT_EQ(steps, 31);
    frames(29);
    EXPECT_EQ(steps, 60);
}

}  // namespace
