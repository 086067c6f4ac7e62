/*
 * Checks a progress timer in two ways: by the percentage it reports and by the pixels it leaves in
 * a rendered frame. SetUp writes plain coloured pictures and runs a scene with one layer. bar()
 * hangs timers on that layer, and the tests then change them directly, from an action run each
 * frame, or through ProgressFromTo. Actions progress as a test advances frames or seconds, so the
 * expected values follow from the time stepped.
 */
#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "kestrel/Canvas.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Layer.h"
#include "kestrel/ProgressFromTo.h"
#include "kestrel/ProgressTimer.h"
#include "kestrel/Repeat.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

namespace {

const Color4 kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255);

class ProgressTimerTest : public EngineFixture {
  protected:
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("loding.png", 400, 40, kRed);
        writePicture("sewing_dress_2.png", 100, 200, kRed);
        writePicture("white.png", 400, 40, Color4(255, 255, 255, 255));
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        runScene(scene);
    }
    // The midpoint is the end the fill grows from and the rate picks the axis: {0, 0} with {1, 0}
    // grows rightwards from the left, {0, 1} with {0, 1} downwards from the top. The timer starts
    // empty, centred on the given point.
    ProgressTimer* bar(const char* picture, Point at, Point midpoint, Point rate) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::create(picture));
        timer->setType(ProgressTimer::Type::Bar);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        timer->setPercentage(0);
        timer->setPosition(at);
        layer->addChild(timer);
        return timer;
    }
    // The game's progress runner: one step a frame from a repeat-forever.
    void runEachFrame(std::function<void()> step) {
        layer->runAction(RepeatForever::create(CallFunc::create(std::move(step))));
    }
};

TEST_F(ProgressTimerTest, ThePercentageIsKeptWithinZeroToAHundred) {
    ProgressTimer* timer = bar("loding.png", {384, 900}, {0, 0}, {1, 0});
    struct Case {
        float set, read;
    };
    // Values inside the range read back unchanged, even close to its ends; those outside land on
    // the nearer end, so 100.4 reads 100 and -0.2 reads 0.
    const Case cases[] = {{42.5f, 42.5f},   {100, 100},
                          {100.4f, 100},    {1e9f, 100},
                          {0.2f, 0.2f},     {0, 0},
                          {-0.2f, 0},       {-1e9f, 0},
                          {99.99f, 99.99f}, {std::numeric_limits<float>::infinity(), 100}};
    for (const Case& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_EQ(timer->getPercentage(), c.read) << c.set;
    }
    timer->setPercentage(30);
    // NaN is neither above nor below a limit, so clamping has no end to send it to: the call is
    // dropped with a log line and the 30 stays.
    timer->setPercentage(std::nanf(""));
    EXPECT_EQ(timer->getPercentage(), 30);
    EXPECT_TRUE(log().contains("not a number"));
}

TEST_F(ProgressTimerTest, SmallStepsEachFrameReachExactlyAHundredAndExactlyZero) {
    ProgressTimer* timer = bar("loding.png", {384, 900}, {0, 0}, {1, 0});
    int direction = 1;
    int fullAt = -1, frame = 0;
    // direction is captured by reference, so setting it to 2 below turns the running action round
    // without starting another.
    runEachFrame([&] {
        ++frame;
        if (direction == 1)
            timer->setPercentage(timer->getPercentage() + 0.4);
        else
            timer->setPercentage(timer->getPercentage() - 0.2);
        if (fullAt < 0 && timer->getPercentage() == 100) fullAt = frame;
    });
    // 100 / 0.4 is 250 steps, but repeated float addition can stop just short, so a 251st is
    // allowed for. The remaining frames push against the limit, which must hold.
    advanceFrames(260);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_GE(fullAt, 250);
    EXPECT_LE(fullAt, 251);

    direction = 2;
    advanceFrames(510);
    EXPECT_EQ(timer->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, FromToLandsExactlyOnItsTarget) {
    ProgressTimer* fill = bar("sewing_dress_2.png", {384, 512}, {0, 1}, {0, 1});
    fill->runAction(ProgressFromTo::create(15, 0, 100));
    EXPECT_EQ(fill->getPercentage(), 0);  // the first step comes with the next frame
    advanceSeconds(7.5);
    EXPECT_NEAR(fill->getPercentage(), 50, 0.01);
    advanceSeconds(7.5);
    EXPECT_EQ(fill->getPercentage(), 100);
    EXPECT_EQ(fill->numberOfRunningActions(), 0u);

    struct Case {
        float from, to, duration;
    };
    // Some targets, such as 33.3, are held inexactly by a float, yet the last step must give c.to
    // itself and not a sum that comes close.
    const Case cases[] = {{0, 33.3f, 0.7f}, {100, 0, 1}, {12.5f, 87.1f, 2.3f}, {20, 60, 0}};
    for (const Case& c : cases) {
        fill->runAction(ProgressFromTo::create(c.duration, c.from, c.to));
        advanceSeconds(c.duration);
        // No time passes for a zero duration, so one frame is stepped for the action to apply its
        // target and finish.
        if (c.duration == 0) advanceFrames(1);
        EXPECT_EQ(fill->getPercentage(), c.to) << c.from << " to " << c.to;
        EXPECT_EQ(fill->numberOfRunningActions(), 0u);
    }

    // Stopped early, it leaves the bar where it got to.
    fill->runAction(ProgressFromTo::create(1, 0, 100));
    advanceFrames(30);
    fill->stopAllActions();
    advanceFrames(30);
    EXPECT_NEAR(fill->getPercentage(), 50, 0.01);

    // The reverse runs back; a copy runs the same way.
    ProgressFromTo* action = ProgressFromTo::create(1, 10, 70);
    ProgressFromTo* back = action->reverse();
    EXPECT_EQ(back->getFrom(), 70);
    EXPECT_EQ(back->getTo(), 10);
    EXPECT_EQ(action->clone()->getTo(), 70);
}

TEST_F(ProgressTimerTest, FromToOnAnotherNodeDoesNothing) {
    Sprite* plain = Sprite::create("loding.png");
    layer->addChild(plain);
    plain->runAction(ProgressFromTo::create(0.5f, 0, 100));
    EXPECT_TRUE(log().contains("not a progress timer"));
    advanceSeconds(1);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, TheBarShowsOnlyItsFilledPart) {
    // 400 x 40 at (384, 900): x 184..584, y 880..920; fills from the left.
    ProgressTimer* top = bar("loding.png", {384, 900}, {0, 0}, {1, 0});
    // 100 x 200 at (384, 400): x 334..434, y 300..500; fills from the top.
    ProgressTimer* fill = bar("sewing_dress_2.png", {384, 400}, {0, 1}, {0, 1});
    EXPECT_EQ(top->boundingBox(), Rect(184, 880, 400, 40));

    auto frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 190, 900), kBlack);
    EXPECT_EQ(pixelAt(*frame, 384, 490), kBlack);

    // 25% of 400 is 100, so the left-hand fill ends at x 284, between the samples at 282 and 286.
    // 50% of 200 is 100, so the other covers y 400 to 500, its edge between 402 and 398.
    top->setPercentage(25);
    fill->setPercentage(50);
    frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 186, 900), kRed);
    EXPECT_EQ(pixelAt(*frame, 282, 900), kRed);
    EXPECT_EQ(pixelAt(*frame, 286, 900), kBlack);
    EXPECT_EQ(pixelAt(*frame, 580, 900), kBlack);
    EXPECT_EQ(pixelAt(*frame, 384, 495), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 402), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 398), kBlack);
    EXPECT_EQ(pixelAt(*frame, 384, 305), kBlack);

    top->setPercentage(100);
    fill->setPercentage(100);
    frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 580, 900), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 305), kRed);

    // Scaled as the game's top bar is: the fill scales with it.
    top->setScaleX(0.87f);
    top->setPercentage(50);
    frame = renderFrame();
    // left is 384 - 174 = 210 and half the scaled width is 174, which puts the edge of the fill at
    // x 384. The samples stand 3 pixels off to stay clear of rounding.
    const float left = 384 - 200 * 0.87f;
    EXPECT_EQ(pixelAt(*frame, int(left) + 3, 900), kRed);
    EXPECT_EQ(pixelAt(*frame, int(left + 200 * 0.87f) - 3, 900), kRed);
    EXPECT_EQ(pixelAt(*frame, int(left + 200 * 0.87f) + 3, 900), kBlack);
}

TEST_F(ProgressTimerTest, TheFillFollowsTheMidpointAndTakesTheTimersColour) {
    ProgressTimer* timer = bar("white.png", {384, 900}, {1, 0}, {1, 0});  // from the right
    // A quarter from the right covers x 484 to 584, so 480 is still black.
    timer->setPercentage(25);
    timer->setColor(Color3(0, 255, 0));
    auto frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 580, 900), Color4(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(*frame, 480, 900), kBlack);
    EXPECT_EQ(timer->getSprite()->getColor(), Color3(0, 255, 0));

    // A bar turned on its side still shows only its filled part.
    timer->setColor(Color3(255, 0, 0));
    timer->setMidpoint(Point(0, 0));
    timer->setRotation(90);  // upright now, y 700..1100, the left end at the top
    // Half of the 400 upright pixels is y 900 to 1100, so 910 is filled and 890 is not.
    timer->setPercentage(50);
    frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 384, 1000), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 910), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 890), kBlack);
    EXPECT_EQ(pixelAt(*frame, 384, 750), kBlack);
}

}  // namespace
