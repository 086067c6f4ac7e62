/*
 * Checks how single actions change a node's rotation, scale, opacity and visibility over time. The
 * tests give a node a starting value, run an action on it and advance a number of frames worked
 * out from its duration at 60 frames a second, so 0.5 s is 30 frames. Fractional values read
 * midway get a tolerance, because rounded frame times add up in them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ActionTestSupport.h"
#include "kestrel/Blink.h"
#include "kestrel/FadeActions.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Repeat.h"
#include "kestrel/RotateActions.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Sequence.h"

using namespace kestrel;

namespace {

class PropertyTest : public actiontest::ActionFixture {};

// The turn is the target minus the start modulo 360, and a turn beyond 180 either way is moved by
// 360 just once. From 0 to 1080 that leaves 720, two full turns; from -725 to -720 the start is
// -5, the difference -715, and the turn -355.
TEST_F(PropertyTest, RotateToTakesTheShortWayWithOneCorrection) {
    struct Case {
        float from, to;
        float end;     // the rotation it rests at
        float turned;  // how far it turns, signed
    };
    const Case cases[] = {
        {0, 720, 360, 360},                                           // one full turn
        {0, 1080, 720, 720},                                          // two
        {0, 10, 10, 10},       {-10, 10, 10, 20},  {0, 359, -1, -1},  // the short way round
        {350, -10, 350, 0},                                           // already there
        {-370, 10, 10, 20},  // the start keeps its sign modulo 360
        {-90, 180, -180, -90}, {400, 30, 30, -10}, {-725, -720, -360, -355},  // only one correction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        // fmod keeps the sign of its first argument: -370 gives -10 and 400 gives 40. Measuring
        // from c.from instead would count the wrap from -370 to -10 as 360 degrees of turning.
        const float start = std::fmod(c.from, 360.0f);
        float previous = start;
        float travelled = 0;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            travelled += node->getRotation() - previous;
            previous = node->getRotation();
        }
        EXPECT_NEAR(travelled, c.turned, 1e-3);
        EXPECT_NEAR(node->getRotation(), start + c.turned, 1e-3);
        if (c.to == 720 || c.to == 1080) {
            EXPECT_NEAR(node->getRotation(), c.end, 1e-3);
        }
    }
}

TEST_F(PropertyTest, TheRingTurnsOnceEveryElevenSeconds) {
    Node* ring = addNode();
    ring->runAction(RepeatForever::create(RotateTo::create(11, 720)));
    frames(330);
    EXPECT_NEAR(ring->getRotation(), 180, 1e-2);
    frames(330);
    EXPECT_NEAR(std::fmod(ring->getRotation(), 360.0f), 0, 1e-2);
    frames(330);
    // The second cycle starts from 360, which is 0 modulo 360, and so turns by 360 again. Halfway
    // through it the ring is back at 180, not at 540.
    EXPECT_NEAR(ring->getRotation(), 180, 1e-2);
}

TEST_F(PropertyTest, RotateByIsRelativeToItsStart) {
    Node* ring = addNode();
    ring->setRotation(45);
    ring->runAction(RotateBy::create(10, 360));
    frames(300);
    EXPECT_NEAR(ring->getRotation(), 225, 1e-3);
    frames(300);
    // The sum 45 + 360 stays as it is; RotateBy does not wrap the result.
    EXPECT_FLOAT_EQ(ring->getRotation(), 405);
}

TEST_F(PropertyTest, ScaleIsAbsoluteFromTheScaleAtTheStart) {
    // A sprite at 0.8 squashed like jelly: up to 1.2 in 0.3 s, at rest at 1.0 after 1.5 s.
    Node* sprite = addNode();
    sprite->setScale(0.8f);
    const float t = 0.3f;
    sprite->runAction(Sequence::create(ScaleTo::create(t, 1.2f), ScaleTo::create(t, 1.0f, 1.2f),
                                       ScaleTo::create(t, 1.2f, 1.0f),
                                       ScaleTo::create(t, 1.0f, 1.2f), ScaleTo::create(t, 1.0f)));
    // Nine of the 18 frames of the first step: halfway from 0.8 to 1.2.
    frames(9);
    EXPECT_NEAR(sprite->getScale(), 1.0f, 1e-5);
    frames(9);
    EXPECT_EQ(sprite->getScaleX(), 1.2f);
    EXPECT_EQ(sprite->getScaleY(), 1.2f);
    // The other four steps take 4 x 18 frames.
    frames(72);
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getScaleY(), 1.0f);
}

TEST_F(PropertyTest, RunningActionsOverrideSettersBetweenFramesAndTheLaterStartedWins) {
    Node* node = addNode();
    node->runAction(ScaleTo::create(1.0f, 2.0f));
    node->runAction(FadeOut::create(1.0f));
    frames(30);
    node->setScale(7);
    node->setOpacity(0);
    frames(1);
    // The value is worked out from the scale at the start, so the 7 set in between leaves no
    // trace: 31 of 60 frames give 1.517. The opacity is a whole number, hence its tolerance of 1.
    EXPECT_NEAR(node->getScale(), 1.0f + 31.0f / 60, 1e-4);
    EXPECT_NEAR(node->getOpacity(), 255 - 255 * 31 / 60.0, 1);

    // Two scale sequences at once: the later-started one sets the scale.
    Node* icon = addNode();
    icon->runAction(ScaleTo::create(0.5f, 3.0f));
    icon->runAction(ScaleTo::create(0.5f, 0.5f));
    // After 15 frames the later action gives 0.75, while the earlier one on its own would give 2.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_NEAR(icon->getScale(), 1.0f - 0.5f * (i + 1) / 30, 1e-5);
    }
}

TEST_F(PropertyTest, FadesRunOverTheirRange) {
    struct Case {
        const char* name;
        // A captureless lambda converts to this pointer only if it returns exactly FadeTo*, which
        // is why the fade-out and fade-in cases cast their result.
        FadeTo* (*make)();
        // first is the opacity after one frame, rounded to the nearest whole number: 255 x 59/60 =
        // 250.75 gives 251, 255/60 = 4.25 gives 4, and 255/90 = 2.83 gives 3.
        uint8_t before, first, end;
    };
    const Case cases[] = {
        {"fade-out from anything starts at 255", [] { return (FadeTo*)FadeOut::create(1.0f); }, 40,
         251, 0},
        {"fade-in from anything starts at 0", [] { return (FadeTo*)FadeIn::create(1.0f); }, 200, 4,
         255},
        {"fade-to runs from the current opacity", [] { return FadeTo::create(1.5f, 255); }, 0, 3,
         255},
        {"fade-to downwards", [] { return FadeTo::create(1.0f, 100); }, 160, 159, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setOpacity(c.before);
        node->runAction(c.make());
        // Starting a fade leaves the opacity alone; the jump to 255 or 0 comes with the first
        // frame.
        EXPECT_EQ(node->getOpacity(), c.before);
        frames(1);
        EXPECT_EQ(node->getOpacity(), c.first);
        frames(100);
        EXPECT_EQ(node->getOpacity(), c.end);
    }
}

TEST_F(PropertyTest, BlinkTogglesAndGivesBackTheVisibilityItStartedWith) {
    // The hint hand: shown, three blinks in 0.8 s, then hidden.
    Node* hand = addNode();
    hand->setVisible(false);
    hand->runAction(Sequence::create(Show::create(), Blink::create(0.8f, 3), Hide::create()));
    int changes = 0;
    bool last = hand->isVisible();
    frames(1);
    // With the frame before the loop this makes 49, one more than the 48 of the blink, so the
    // closing Hide has had its turn.
    for (int i = 0; i < 48; ++i) {
        frames(1);
        if (hand->isVisible() != last) ++changes;
        last = hand->isVisible();
    }
    EXPECT_GE(changes, 5);
    EXPECT_FALSE(hand->isVisible());

    struct Case {
        bool visible;
        int stopAfter;  // frames; 0 lets it finish
    };
    // One blink takes 18 frames, so stops after 5 and 12 fall on either side of its middle.
    // Stopping must restore the visibility just as finishing does, or a node stopped while hidden
    // would stay hidden.
    for (const Case& c : {Case{true, 0}, Case{false, 0}, Case{true, 5}, Case{false, 12}}) {
        SCOPED_TRACE(testing::Message()
                     << "visible " << c.visible << " stopped after " << c.stopAfter);
        Node* node = addNode();
        node->setVisible(c.visible);
        node->runAction(Blink::create(0.6f, 2));
        if (c.stopAfter) {
            frames(c.stopAfter);
            node->stopAllActions();
        } else {
            frames(36);
        }
        EXPECT_EQ(node->isVisible(), c.visible);
    }
}

}  // namespace
