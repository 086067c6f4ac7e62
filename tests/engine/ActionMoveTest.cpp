/*
 * Drives moves, eases, jumps and scales for exact numbers of frames and checks where the node is
 * on the way and at the end. The common thread is that a move contributes its own share of the
 * distance to the node's current position, so parallel moves and setter calls add up, while an
 * undisturbed move still lands on its target to the last bit. Exact comparison is used where that
 * landing is promised, and tolerances where rounded shares are summed or a curve is sampled.
 * Actions are started first and take their first step in the next frame, so the frame counts begin
 * after runAction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ActionTestSupport.h"
#include "kestrel/Actions.h"

using namespace kestrel;

namespace {

class MoveTest : public actiontest::ActionFixture {};

// Frames of 1/60 s an action of this length needs (at least one).
int framesFor(float duration) { return std::max(1, int(std::ceil(duration * 60 - 1e-3))); }

// One move: how long it takes and its two end points. Rows of the table below are written in this
// order.
struct Landing {
    float duration;
    Point from, to;
};

// The end points are chosen so that adding a rounded difference to the start can miss the target.
// From 123.456 to -0.001, the difference is rounded more coarsely than -0.001 itself, so start
// plus difference cannot give exactly -0.001f. The two shortest rows land in a single frame.
const Landing kLandings[] = {
    {1.5f, {-3000, 0}, {0, 0}},                   // the tray sliding in
    {0.3f, {-384, 0}, {-768, 0}},                 // a carousel page turn
    {0.3f, {-767, 0}, {0, 0}},                    // a tray page back to the first
    {1.0f, {405, 258}, {410, 258}},               // a hand's back-and-forth
    {0.25f, {0.1f, 0.2f}, {0.7f, -0.3f}},         // awkward fractions
    {2.5f, {123.456f, 789.1f}, {-0.001f, 1e6f}},  // far apart
    {1.3f, {1e-7f, -5}, {3.3333333f, 5}},
    {0.00001f, {10, 20}, {10, 60}},           // the drops' jump back
    {0.0f, {-100, 0}, {0, 0}},                // lands on the next frame
    {0.5f, {150000, 150000}, {386.5f, 594}},  // from a parking place
};

TEST_F(MoveTest, AnUndisturbedMoveEndsExactlyOnItsTarget) {
    for (const Landing& c : kLandings) {
        SCOPED_TRACE(testing::Message() << c.duration << " s from (" << c.from.x << ", " << c.from.y
                                        << ") to (" << c.to.x << ", " << c.to.y << ")");
        Node* node = addNode(c.from);
        node->runAction(MoveTo::create(c.duration, c.to));
        EXPECT_EQ(node->getPosition(), c.from) << "the first step waits for the next tick";
        // A length of 0.3 s gives 18 frames. The small slack taken off before rounding up keeps a
        // float error just above a whole number from adding a frame, and lengths of 0 and 0.00001
        // s are raised to 1.
        const int n = framesFor(c.duration);
        // One frame short of the end, the node must not have arrived yet; the next frame must
        // bring it there. With n = 1 no frame runs here.
        frames(n - 1);
        if (n > 1) {
            EXPECT_NE(node->getPosition(), c.to);
        }
        frames(1);
        EXPECT_EQ(node->getPosition().x, c.to.x);
        EXPECT_EQ(node->getPosition().y, c.to.y);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // The finished action is gone, so later frames must leave the position alone.
        frames(3);
        EXPECT_EQ(node->getPosition(), c.to);
    }
}

TEST_F(MoveTest, EasedMovesEndExactlyOnTheirTarget) {
    const Point to(-767, 0);
    struct Eased {
        const char* name;
        // A plain function pointer, which a lambda without captures converts to only when the
        // return types match. The lambdas that build an ease therefore spell out ActionInterval*
        // as their result.
        ActionInterval* (*make)(ActionInterval*);
    };
    const Eased eases[] = {
        {"back-out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }},
        {"back-in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }},
        {"elastic-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }},
        {"elastic-in",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticIn::create(a); }},
        {"elastic",
         [](ActionInterval* a) -> ActionInterval* { return EaseElastic::create(a, 1.0f); }},
        {"bounce", [](ActionInterval* a) -> ActionInterval* { return EaseBounce::create(a); }},
    };
    for (const Eased& e : eases) {
        for (float duration : {0.3f, 1.0f, 1.5f}) {
            SCOPED_TRACE(testing::Message() << e.name << " " << duration << " s");
            Node* node = addNode(Point(0.1f, 3));
            node->runAction(e.make(MoveTo::create(duration, to)));
            frames(framesFor(duration));
            // The comparison is exact even for the back and elastic curves, which leave the range
            // between start and target on the way.
            EXPECT_EQ(node->getPosition(), to);
        }
    }
}

// Every ease against values worked out by hand from its curve (overshoot
// 1.70158, period 0.3): a move of 1 s from 0 to 1000, read at chosen frames.
// The bounce form and the plain elastic apply no easing.
TEST_F(MoveTest, EveryEaseFollowsItsCurveFrameByFrame) {
    struct Row {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
        float at[5];  // x after frames 6, 15, 30, 45 and 54
    };
    // As an example, back-out at frame 6 has t = 0.1 and u = t - 1 = -0.9, so u² × (2.70158u +
    // 1.70158) + 1 = 0.81 × -0.729842 + 1 = 0.408828, or x = 408.828. The "in" rows mirror the
    // "out" rows: back-in at frame 6 is 1000 - 1014.314 = -14.314, which uses back-out's value at
    // frame 54.
    const Row rows[] = {
        {"back-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); },
         {408.828f, 817.410f, 1087.698f, 1064.137f, 1014.314f}},
        {"back-in",
         [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); },
         {-14.314f, -64.137f, -87.698f, 182.590f, 591.172f}},
        {"elastic-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); },
         {1250.000f, 911.612f, 1015.625f, 1005.524f, 998.047f}},
        {"elastic-in",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticIn::create(a); },
         {1.953f, -5.524f, -15.625f, 88.388f, -250.000f}},
        {"elastic",
         [](ActionInterval* a) -> ActionInterval* { return EaseElastic::create(a, 1); },
         {100, 250, 500, 750, 900}},
        {"bounce",
         [](ActionInterval* a) -> ActionInterval* { return EaseBounce::create(a); },
         {100, 250, 500, 750, 900}},
        {"none", [](ActionInterval* a) { return a; }, {100, 250, 500, 750, 900}},
    };
    // In a move of 60 frames these are t = 0.1, 0.25, 0.5, 0.75 and 0.9. They lie symmetrically
    // around the middle, so "in" and "out" forms can be checked against each other.
    const int at[] = {6, 15, 30, 45, 54};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Node* node = addNode(Point(0, 0));
        node->runAction(row.make(MoveTo::create(1.0f, Point(1000, 0))));
        int done = 0;
        for (int i = 0; i < 5; ++i) {
            // The frame numbers count from the start of the move, so only the difference is run:
            // 6, 9, 15, 15 and 9 frames, and 6 more after the loop to reach 60.
            frames(at[i] - done);
            done = at[i];
            EXPECT_NEAR(node->getPositionX(), row.at[i], 0.05f) << "after frame " << at[i];
        }
        frames(60 - done);
        EXPECT_EQ(node->getPositionX(), 1000);
    }
}

TEST_F(MoveTest, AnEasedSequenceRunsEveryStepToItsEnd) {
    Node* node = addNode(Point(0, 0));
    // The ease wraps the whole sequence and not a single move. Bounce leaves progress unchanged,
    // so half of the 30 frames is exactly the end of the first step, and the corner at (10, 0) is
    // hit before the second step begins.
    node->runAction(EaseBounce::create(Sequence::create(MoveTo::create(0.25f, Point(10, 0)),
                                                        MoveTo::create(0.25f, Point(10, 20)))));
    frames(15);
    EXPECT_EQ(node->getPosition(), Point(10, 0));
    frames(15);
    EXPECT_EQ(node->getPosition(), Point(10, 20));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(MoveTest, BackOutOvershootsThenRestsOnTheTarget) {
    Node* node = addNode(Point(0, 0));
    node->runAction(EaseBackOut::create(MoveTo::create(0.3f, Point(767, 0))));
    float furthest = 0;
    for (int i = 0; i < 18; ++i) {
        frames(1);
        furthest = std::max(furthest, node->getPositionX());
    }
    // At frame 9 of 18 the curve stands at 1.0877, which puts x near 834. That is clear of the 5
    // per cent mark at 805, so the overshoot is seen even though only whole frames are sampled.
    EXPECT_GT(furthest, 767 * 1.05f);
    EXPECT_EQ(node->getPositionX(), 767);

    // A thumbnail stretched to 1.4 high comes back to 1.0 past it, and rests at 1.0.
    Node* item = addNode();
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f, 1.4f),
                                     EaseBackOut::create(ScaleTo::create(0.5f, 1.0f, 1.0f))));
    frames(6);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.4f);
    // Starts above every height the item takes here, so the first sampled frame replaces it.
    float lowest = 2;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        lowest = std::min(lowest, item->getScaleY());
    }
    // The way back is 0.4 long, and 1.0877 of it at mid-course takes the height to about 1.4 -
    // 0.435 = 0.965, below the 1.0 it then rests on.
    EXPECT_LT(lowest, 1.0f);
    EXPECT_EQ(item->getScaleY(), 1.0f);
    EXPECT_EQ(item->getScaleX(), 1.0f);
}

TEST_F(MoveTest, ElasticOutSpringsPastItsTargetAndThePlainFormsDoNotEase) {
    Node* elastic = addNode(Point(-500, 458));
    Node* plain = addNode(Point(-500, 458));
    Node* bounce = addNode(Point(-500, 458));
    // The yardstick: the plain elastic and bounce nodes must match it exactly in every frame, not
    // just at the end.
    Node* linear = addNode(Point(-500, 458));
    elastic->runAction(EaseElasticOut::create(MoveTo::create(1.0f, Point(300, 458))));
    plain->runAction(EaseElastic::create(MoveTo::create(1.0f, Point(300, 458)), 1.0f));
    bounce->runAction(EaseBounce::create(MoveTo::create(1.0f, Point(300, 458))));
    linear->runAction(MoveTo::create(1.0f, Point(300, 458)));
    float furthest = -500;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        furthest = std::max(furthest, elastic->getPositionX());
        EXPECT_EQ(plain->getPosition(), linear->getPosition());
        EXPECT_EQ(bounce->getPosition(), linear->getPosition());
    }
    // The curve is at 1.25 after 6 frames, so x reaches -500 + 800 × 1.25 = 500 before the spring
    // settles on 300.
    EXPECT_GT(furthest, 300.0f);
    EXPECT_EQ(elastic->getPositionX(), 300);
    EXPECT_EQ(
        static_cast<EaseElastic*>(EaseElasticOut::create(MoveTo::create(1, Point())))->getPeriod(),
        0.3f);
}

TEST_F(MoveTest, TwoMovesOnOneNodeAddUp) {
    // The shower: a lift of 1 and a second one of 35 at the same time.
    Node* shower = addNode(Point(200, 100));
    shower->runAction(MoveTo::create(0.3f, Point(200, 101)));
    shower->runAction(MoveTo::create(0.3f, Point(200, 135)));
    frames(18);
    // Both moves start at y = 100 and bring their own differences, 1 and 35, which gives 136. If
    // moves wrote absolute positions, the later one would win with 135.
    EXPECT_NEAR(shower->getPositionY(), 136, 1e-3);
    EXPECT_EQ(shower->getPositionX(), 200);
    EXPECT_EQ(shower->numberOfRunningActions(), 0u);

    // Unequal lengths: each contributes its whole way.
    Node* node = addNode(Point(0, 0));
    node->runAction(MoveTo::create(1.0f, Point(100, 0)));
    frames(30);
    // At frame 30 x is 50, so this move's sideways distance is 0 and it adds only 40 upwards. The
    // first move keeps adding its own steps meanwhile and still ends at x = 100.
    node->runAction(MoveTo::create(0.25f, Point(node->getPositionX(), 40)));
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
}

TEST_F(MoveTest, AMoveGoesOnFromWhereASetterPutTheNode) {
    // A drag sets the position between frames while a page move runs.
    Node* layer = addNode(Point(0, 0));
    layer->runAction(MoveTo::create(0.5f, Point(-384, 0)));
    frames(15);
    const float halfWay = layer->getPositionX();
    EXPECT_NEAR(halfWay, -192, 1e-3);
    // Moves the layer from -192 to -142 in mid-course. The action still has -192 to give and adds
    // it to wherever the layer now is, so the end is -334 and the drag of 50 is kept.
    layer->setPosition(halfWay + 50, 0);
    frames(15);
    EXPECT_NEAR(layer->getPositionX(), -384 + 50, 1e-3);
}

TEST_F(MoveTest, JumpsHopAndEndWhereTheyStarted) {
    Node* item = addNode(Point(68, 494));
    item->runAction(JumpBy::create(0.5f, Point(0, 0), 15, 2));
    float highest = 494;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        highest = std::max(highest, item->getPositionY());
        EXPECT_EQ(item->getPositionX(), 68);
    }
    // Two hops in 30 frames give 15 frames each, and the middle of a hop falls between two frames.
    // The highest sampled point may therefore lie a little under the full 15, hence the wide
    // tolerance.
    EXPECT_NEAR(highest, 494 + 15, 0.5);
    EXPECT_EQ(item->getPosition(), Point(68, 494));

    Node* node = addNode(Point(10.1f, 20.3f));
    node->runAction(JumpBy::create(0.2f, Point(0, 0), 2, 5));
    // Two jumps at once on one node. Their rises and falls add up and cancel out, but the summed
    // fractions leave rounding errors, so the end is compared with a small tolerance.
    node->runAction(JumpBy::create(0.2f, Point(0, 0), 1, 5));
    frames(12);
    EXPECT_NEAR(node->getPositionX(), 10.1f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20.3f, 1e-4);

    Node* by = addNode(Point(1, 1));
    by->runAction(JumpBy::create(0.3f, Point(30, -10), 5, 1));
    frames(18);
    // The distance is added to the start, 1 + 30 and 1 - 10. The hop height of 5 leaves no trace
    // once the jump has come down.
    EXPECT_EQ(by->getPosition(), Point(31, -9));
}

}  // namespace
