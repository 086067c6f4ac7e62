/*
 * Checks when, where and in what order ParticleSetup shows its bursts. ResetParticle only notes a
 * request and starts a delay; the burst appears as a child node once the delay has run out, so the
 * tests step frames and then look through the children. The first argument chooses between a tool
 * burst at the given point and a phase burst in the middle of the screen, which also sets a timer
 * for CallConclusion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ShellFixture.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Scene.h"
#include "shell/ParticleSetup.h"

using namespace kestrel;

namespace {

class ParticleSetupTest : public ComponentFixture {
  protected:
    ParticleSetup* particles = nullptr;
    void SetUp() override {
        ComponentFixture::SetUp();
        MiniGameLayer* sceneLayer = MiniGameLayer::create();
        particles = ParticleSetup::create();
        ASSERT_NE(particles, nullptr);
        sceneLayer->addChild(particles, 10);
        runLayer(sceneLayer);
    }
    // Keeps the order of the children, which is the drawing order; the last test relies on this.
    std::vector<ParticleSystem*> bursts() const {
        std::vector<ParticleSystem*> found;
        for (Node* child : particles->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child)) found.push_back(p);
        return found;
    }
    // Frames until the first burst shows, up to a limit.
    int framesUntilBurst(int limit) {
        // Counts from 1, so the result is the number of frames played: a burst in the very first
        // frame gives 1. With none inside the limit the -1 fails the caller's comparison.
        for (int frame = 1; frame <= limit; ++frame) {
            advanceFrames(1);
            if (!bursts().empty()) return frame;
        }
        return -1;
    }
};

TEST_F(ParticleSetupTest, ItTakesTouchesAllAtOnceAndOnlyNotesWhereTheyAre) {
    const auto found = registrationsOf(particles);
    ASSERT_FALSE(found.empty());
    EXPECT_FALSE(found[0].targeted);
    tap(Point(120, 340));
    EXPECT_EQ(particles->getTouchPoint(), Point(120, 340));
    // A touch alone gives no burst; only ResetParticle does.
    EXPECT_TRUE(particles->getChildren().empty());
}

TEST_F(ParticleSetupTest, AToolBurstComesAfterTheDelayAtThePointWithItsSound) {
    // 0.2 s at 60 frames a second is 12 frames.
    particles->ResetParticle(false, Point(200, 300), 0.2f);
    EXPECT_EQ(framesUntilBurst(30), 12);
    const auto shown = bursts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->descriptionFile(), "Tool_Completion_Particle.plist");
    EXPECT_TRUE(shown[0]->isLoaded());
    EXPECT_TRUE(shown[0]->isActive());
    EXPECT_EQ(shown[0]->getPosition(), Point(200, 300));
    EXPECT_EQ(shown[0]->getZOrder(), 10000);
    EXPECT_EQ(shown[0]->getScaleX(), 1.0f);
    EXPECT_EQ(shown[0]->getScaleY(), 1.0f);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"particle.mp3"});
    // A tool burst leaves no timer behind, unlike a phase burst, which still has its conclusion to
    // call.
    EXPECT_TRUE(timersOf(particles).empty());
}

TEST_F(ParticleSetupTest, APhaseBurstAlwaysShowsInTheMiddleAndCallsTheConclusionLater) {
    // The point is far from the middle on purpose, to show that a phase burst does not use it.
    particles->ResetParticle(true, Point(10, 20), 1.0f);
    EXPECT_EQ(framesUntilBurst(90), 60);
    const auto shown = bursts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->descriptionFile(), "PhaseCompleteParticle.plist");
    EXPECT_TRUE(shown[0]->isLoaded());
    EXPECT_TRUE(shown[0]->isActive());
    EXPECT_EQ(shown[0]->getPosition(), Point(384, 512));
    EXPECT_EQ(shown[0]->getZOrder(), 9990);
    const auto timers = timersOf(particles);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].selector, timerSelector(&ParticleSetup::CallConclusion));
    // Measured in the frame the burst appears, so the second counts from the burst and not from
    // the request.
    EXPECT_NEAR(timers[0].dueIn, 1.0, 1e-6);
    advanceSeconds(1.0);
    // The conclusion is called once and its timer is gone, while the burst stays on the layer.
    EXPECT_TRUE(timersOf(particles).empty());
    EXPECT_EQ(bursts().size(), 1u);
}

TEST_F(ParticleSetupTest, ASecondRequestWithinTheDelayGivesOneBurstAtTheFirstTime) {
    particles->ResetParticle(true, Point(50, 60), 0.1f);
    advanceFrames(3);  // 0.05 s
    // Replaces the kind and the point of the waiting request but not its timer. Of the 6 frames in
    // 0.1 s, 3 have passed, so the burst comes 3 frames later.
    particles->ResetParticle(false, Point(600, 700), 0.1f);
    // Due 0.1 s after the first call, not after the second.
    EXPECT_EQ(framesUntilBurst(20), 3);
    // Long enough for a burst from a second timer to show up, had the second call started one.
    advanceSeconds(0.5);
    const auto shown = bursts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->descriptionFile(), "Tool_Completion_Particle.plist");
    EXPECT_EQ(shown[0]->getPosition(), Point(600, 700));
    EXPECT_EQ(effectsPlayed().size(), 1u);
}

TEST_F(ParticleSetupTest, BurstsStayAndAToolBurstIsDrawnAboveAPhaseBurst) {
    particles->ResetParticle(false, Point(100, 100), 0.1f);
    advanceSeconds(0.2);
    particles->ResetParticle(true, Point(100, 100), 0.1f);
    advanceSeconds(0.2);
    particles->ResetParticle(false, Point(300, 300), 0.1f);
    // The long wait shows that finished bursts are not removed. Depth 9990 puts the phase burst
    // below the tool bursts at 10000, although it was the second to be asked for; the two tool
    // bursts share a depth and keep the order they were added in.
    advanceSeconds(5.0);
    const auto shown = bursts();
    ASSERT_EQ(shown.size(), 3u);
    // Drawing order: the phase burst first, then both tool bursts.
    EXPECT_EQ(shown[0]->descriptionFile(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(shown[1]->getPosition(), Point(100, 100));
    EXPECT_EQ(shown[2]->getPosition(), Point(300, 300));
    EXPECT_EQ(effectsPlayed().size(), 3u);
}

}  // namespace
