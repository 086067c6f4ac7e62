/*
 * Steps a RoundFadeTransition frame by frame between two probe scenes and checks its picture, the
 * swap of the scenes and what is left afterwards. SetUp runs the outgoing scene and start() asks
 * for the change, which takes effect in the next frame; 45 frames of closing and 45 of opening
 * follow. ProbeLayer tells the tests when a scene's clock ran and when its layer was destroyed.
 * The fixture's pointers own nothing, so a test that looks at an object after the stage has
 * dropped it must retain it first.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "shell/RoundFadeTransition.h"

using namespace kestrel;

namespace {

// A layer that counts its destruction and notes when a one-shot fires.
class ProbeLayer : public Layer {
  public:
    // Static because it has to be read after the layer is gone. It carries over from test to test,
    // so SetUp sets it back to 0.
    static int destroyed;
    static ProbeLayer* create() { return createAutoreleased<ProbeLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        scheduleOnce(timerSelector(&ProbeLayer::mark), 0.5f);
        return true;
    }
    ~ProbeLayer() override { ++destroyed; }
    // Notes a frame number and not a time, so tests can subtract exact frame counts without
    // rounding.
    void mark(float) { markedAt = Director::shared().getTotalFrames(); }
    std::uint64_t markedAt = 0;
};
int ProbeLayer::destroyed = 0;

Scene* probeScene(ProbeLayer** layer) {
    Scene* scene = Scene::create();
    *layer = ProbeLayer::create();
    // The scene holds the layer from here on; the pointer handed back is valid only as long as
    // that scene lives.
    scene->addChild(*layer);
    return scene;
}

class RoundFadeTransitionTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProbeLayer::destroyed = 0;
        outgoing_ = runScene(probeScene(&outLayer_));
        // The one-shot is due after 30 frames. With it out of the way, a later mark on this layer
        // can only come from a timer the test has set.
        advanceFrames(40);  // its own one-shot has fired
    }

    RoundFadeTransition* start(float duration = 1.5f) {
        incoming_ = probeScene(&inLayer_);
        RoundFadeTransition* fade = RoundFadeTransition::create(duration, incoming_);
        // Only a request: until the next frame the outgoing scene is still the running one.
        Director::shared().replaceScene(fade);
        return fade;
    }

    Scene* outgoing_ = nullptr;
    Scene* incoming_ = nullptr;
    ProbeLayer* outLayer_ = nullptr;
    ProbeLayer* inLayer_ = nullptr;
};

TEST_F(RoundFadeTransitionTest, ClosesSwapsOpensAndLeavesTheIncomingSceneRunning) {
    RoundFadeTransition* fade = start();
    // The transition enters in the next frame, hence the 1; all later counts are taken from that
    // frame.
    const std::uint64_t startFrame = Director::shared().getTotalFrames() + 1;
    advanceFrames(1);  // the change point: the transition enters
    ASSERT_EQ(runningScene(), fade);
    Sprite* picture = fade->picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), fade);
    EXPECT_EQ(picture->getZOrder(), 2);
    EXPECT_EQ(picture->getPosition(), Point(384, 512));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 17.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 17.0f);
    EXPECT_EQ(picture->getContentSize(), Size(1280, 1280));
    EXPECT_TRUE(outgoing_->isVisible());
    EXPECT_FALSE(incoming_->isVisible());
    EXPECT_TRUE(incoming_->isRunning());

    // Halfway in: the hole is closing, nothing has swapped.
    advanceFrames(22);
    // The scale goes evenly from 17 to 1 in 45 frames, so 22 frames take off 16 * 22 / 45 = 7.82
    // and leave 9.18.
    EXPECT_NEAR(picture->getScaleX(), 17.0f - 16.0f * 22 / 45, 0.01f);
    EXPECT_TRUE(outgoing_->isVisible());
    EXPECT_FALSE(incoming_->isVisible());

    // 0.75 s: closed; the scenes swap behind the black.
    advanceFrames(23);
    EXPECT_NEAR(picture->getScaleX(), 1.0f, 1e-3f);
    EXPECT_FALSE(outgoing_->isVisible());
    EXPECT_TRUE(incoming_->isVisible());
    EXPECT_EQ(runningScene(), fade);
    EXPECT_EQ(ProbeLayer::destroyed, 0);

    advanceFrames(22);
    // The same path backwards: 22 frames after the swap the scale is 1 + 7.82 = 8.82.
    EXPECT_NEAR(picture->getScaleX(), 1.0f + 16.0f * 22 / 45, 0.01f);
    EXPECT_EQ(runningScene(), fade);

    // 1.5 s: open again, the transition ends on that frame.
    advanceFrames(23);
    EXPECT_EQ(runningScene(), incoming_);
    EXPECT_TRUE(incoming_->isVisible());
    EXPECT_TRUE(incoming_->isRunning());
    EXPECT_EQ(inLayer_->getParent(), incoming_);
    EXPECT_EQ(ProbeLayer::destroyed, 1);  // the outgoing scene's layer
    // 22 + 23 + 22 + 23 frames after the entry frame, which is 1.5 s at 60 frames a second.
    EXPECT_EQ(Director::shared().getTotalFrames() - startFrame, 90u);

    // The incoming scene's clock started with the transition: its 0.5 s
    // one-shot fired 30 frames after the transition entered.
    EXPECT_EQ(inLayer_->markedAt - startFrame, 30u);
}

TEST_F(RoundFadeTransitionTest, ThePictureGoesWhenTheTransitionLeavesTheStage) {
    RoundFadeTransition* fade = start();
    fade->retain();  // to look at it afterwards
    advanceFrames(1);
    Sprite* picture = fade->picture();
    ASSERT_NE(picture, nullptr);
    advanceFrames(90);
    ASSERT_EQ(runningScene(), incoming_);
    EXPECT_EQ(fade->picture(), nullptr);
    EXPECT_TRUE(fade->getChildren().empty());
    EXPECT_FALSE(fade->isRunning());
    fade->release();
}

TEST_F(RoundFadeTransitionTest, TheOutgoingSceneTicksUntilTheEnd) {
    // A one-shot on the outgoing layer, due after the swap but before the
    // end, still fires.
    outLayer_->scheduleOnce(timerSelector(&ProbeLayer::mark), 1.0f);
    // SetUp's one-shot has left a frame number here. Without the reset the check below would pass
    // even if the new one-shot never fired.
    outLayer_->markedAt = 0;
    start();
    // The one-shot is due after 60 frames, between the swap at about 45 and the end at about 90,
    // so 70 is past the first two and short of the third.
    advanceFrames(70);
    EXPECT_NE(outLayer_->markedAt, 0u);
    advanceFrames(30);
    EXPECT_EQ(ProbeLayer::destroyed, 1);
}

TEST_F(RoundFadeTransitionTest, ASecondSceneChangeDuringTheFadeIsIgnored) {
    start();
    advanceFrames(30);
    ProbeLayer* intruderLayer = nullptr;
    Scene* intruder = probeScene(&intruderLayer);
    intruder->retain();  // ignored requests drop it; kept here to look at
    // One request comes wrapped in a transition and one as a bare scene; both are refused, and
    // each writes its own line, hence the count of 2.
    Director::shared().replaceScene(RoundFadeTransition::create(1.5f, intruder));
    Director::shared().replaceScene(intruder);
    EXPECT_EQ(log().count("scene change ignored"), 2u);
    advanceFrames(120);
    EXPECT_EQ(runningScene(), incoming_);
    EXPECT_FALSE(intruder->isRunning());
    intruder->release();
}

TEST_F(RoundFadeTransitionTest, ASecondRequestBeforeItStartsIsIgnored) {
    RoundFadeTransition* fade = start();
    ProbeLayer* otherLayer = nullptr;
    // The first fade has been asked for but has not entered yet. The first request wins; a later
    // one does not replace it.
    Director::shared().replaceScene(RoundFadeTransition::create(1.5f, probeScene(&otherLayer)));
    EXPECT_TRUE(log().contains("another change is pending"));
    advanceFrames(1);
    EXPECT_EQ(runningScene(), fade);
    advanceFrames(90);
    EXPECT_EQ(runningScene(), incoming_);
}

TEST_F(RoundFadeTransitionTest, TheColourIsAcceptedAndChangesNothing) {
    incoming_ = probeScene(&inLayer_);
    RoundFadeTransition* fade = RoundFadeTransition::create(1.5f, incoming_, Color3(255, 0, 0));
    ASSERT_NE(fade, nullptr);
    Director::shared().replaceScene(fade);
    advanceFrames(1);
    // White means no tint, so the red passed to create has not reached the picture.
    EXPECT_EQ(fade->picture()->getColor(), Color3::white());
    advanceFrames(90);
    EXPECT_EQ(runningScene(), incoming_);
}

TEST_F(RoundFadeTransitionTest, NoSceneGivesNoTransition) {
    EXPECT_EQ(RoundFadeTransition::create(1.5f, nullptr), nullptr);
    // The scene already on the stage cannot be its own successor, so this is refused just as no
    // scene is.
    EXPECT_EQ(RoundFadeTransition::create(1.5f, runningScene()), nullptr);
    advanceFrames(2);
    EXPECT_EQ(runningScene(), outgoing_);
}

TEST_F(RoundFadeTransitionTest, DrawsThePictureAboveBothScenes) {
    RoundFadeTransition* fade = start();
    // One frame to enter and 45 to close. At scale 1 the 1280 x 1280 picture, centred on (384,
    // 512), spans x -256 to 1024 and y -128 to 1152, so it covers the whole 768 x 1024 window.
    advanceFrames(46);  // closed: the window is black
    ASSERT_NEAR(fade->picture()->getScaleX(), 1.0f, 1e-3f);
    std::unique_ptr<Canvas> frame = renderFrame();
    for (Point p : {Point(0, 0), Point(767, 1023), Point(384, 512), Point(100, 900)}) {
        Color4 c = pixelAt(*frame, int(p.x), int(p.y));
        // The sum is 0 only when red, green and blue are all 0.
        EXPECT_EQ(c.r + c.g + c.b, 0) << p.x << "," << p.y;
        EXPECT_EQ(c.a, 255) << p.x << "," << p.y;
    }
}

}  // namespace
