// The shipped particle descriptions and skeletons, as the game uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FxTestSupport.h"
#include "kestrel/Layer.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Texture.h"

using namespace kestrel;
using fx_test::pixelAt;

namespace {

// Swaps the fixture's empty content folder for the shipped one and sets a layer running, on which
// the tests hang the nodes they want updated and drawn.
class FxContentTest : public fx_test::FxFixture {
  protected:
    // The order matters: the base set-up points the content folder at a fresh, empty directory, so
    // the switch to the shipped files has to follow it and come before a test creates anything by
    // file name.
    void SetUp() override {
        FxFixture::SetUp();
        useShippedContent();
        layer_ = Layer::create();
        runLayer(layer_);
    }

    // Anything but the black ground in the square of side 2r about (x, y).
    static bool drawnNear(const Canvas& canvas, int x, int y, int r) {
        // Both ends are included, so r = 10 looks at 21 by 21 pixels. pixelAt does no range check,
        // so callers must keep the whole square inside the canvas.
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i) {
                const Color4 c = pixelAt(canvas, i, j);
                // One channel above 40 is enough, which lets faint traces pass as ground: (30, 30,
                // 30) does not count, (0, 0, 41) does. Alpha plays no part.
                if (c.r > 40 || c.g > 40 || c.b > 40) return true;
            }
        return false;
    }

    Layer* layer_ = nullptr;
};

// Loads all the descriptions into one layer, then looks twice: shortly after the start, when each
// must have particles, and after five seconds, when the bursts must be spent and the endless ones
// still active.
TEST_F(FxContentTest, EveryParticleDescriptionEmitsWithItsPicture) {
    const struct {
        const char* file;
        bool endless;
    } files[] = {
        {"shineOnChandelier.plist", true},
        {"shine_level.plist", true},
        {"shineparticles2.plist", true},
        {"Tool_Completion_Particle.plist", false},
        {"PhaseCompleteParticle.plist", false},
        {"shower_view1_particle.plist", true},
        {"eating1.plist", false},
        {"Eye_Bro_Fall.plist", true},
        {"Smoke_New.plist", true},
        {"shower2.plist", true},
        {"drier.plist", true},
        {"magic.plist", true},
        {"TapPartical.plist", false},
        {"hiddenobj.plist", true},
    };
    std::vector<ParticleSystem*> systems;
    for (const auto& f : files) {
        ParticleSystem* system = ParticleSystem::create(f.file);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->isLoaded()) << f.file;
        ASSERT_NE(system->texture(), nullptr) << f.file;
        // A texture that is not null proves too little, since it may be a placeholder, so the
        // picture itself is checked as well.
        EXPECT_FALSE(system->texture()->isPlaceholder()) << f.file;
        // A negative duration marks a system that emits without end, and the table states which
        // files those are.
        EXPECT_EQ(system->duration() < 0, f.endless) << f.file;
        system->setPosition(384, 512);
        layer_->addChild(system);
        systems.push_back(system);
    }
    advanceFrames(3);
    for (std::size_t i = 0; i < systems.size(); ++i)
        EXPECT_GT(systems[i]->particleCount(), 0u) << files[i].file;
    // Has to outlast the longest burst together with the life of its last particles, or the zero
    // count below would fail.
    advanceSeconds(5);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        EXPECT_EQ(systems[i]->isActive(), files[i].endless) << files[i].file;
        if (!files[i].endless) {
            EXPECT_EQ(systems[i]->particleCount(), 0u) << files[i].file;
        }
    }
    // A finished system stays a child of the layer, which is also what keeps the pointers in the
    // list usable after five seconds.
    EXPECT_EQ(layer_->getChildrenCount(), systems.size()) << "spent bursts stay";
    EXPECT_FALSE(log().contains("ParticleSystem:"));
}

TEST_F(FxContentTest, TheTitleSparklesShowWhereTheyArePut) {
    ParticleSystem* upper = ParticleSystem::create("shineOnChandelier.plist");
    upper->setPosition(205, 695);
    layer_->addChild(upper, 1);
    ParticleSystem* lower = ParticleSystem::create("shineOnChandelier.plist");
    lower->setPosition(370, 150);
    layer_->addChild(lower, 10);
    advanceSeconds(1);
    const auto canvas = drawScene();
    EXPECT_TRUE(drawnNear(*canvas, 205, 695, 40));
    EXPECT_TRUE(drawnNear(*canvas, 370, 150, 40));
    // This square spans x 540 to 660 and y 390 to 510, while the two sparkle squares end at x 245
    // and x 410, so a hit here would mean stray drawing.
    EXPECT_FALSE(drawnNear(*canvas, 600, 450, 60)) << "nothing far from both";
}

TEST_F(FxContentTest, EverySkeletonLoadsWithTheAnimationsTheGameNames) {
    const struct {
        const char* name;
        std::vector<const char*> animations;
    } skeletons[] = {
        {"Girl 2",
         {"Sew", "Sew_EB", "Thinking", "Thinking_EB", "Ideal_Angry", "Ideal_Angry_EB",
          "Ideal_Happy", "Ideal_Happy_EB"}},
        {"Girl 1",
         {"Eye_Animation_EB", "Eye_Animation", "Eye_Animation_Happy", "Eye_Animation_Happy_EB",
          "Ideal_Happy", "Ideal_Happy_EB", "Eye_Animation_Fold_Hand", "Eye_Animation_Fold_Hand_EB",
          "Eye_Animation_Happy_Fold_Hand", "Eye_Animation_Happy_Fold_Hand_EB",
          "Ideal_Happy_Fold_Hand", "Ideal_Happy_Fold_Hand_EB", "Ideal", "Sew", "Sew_EB",
          "Ideal_Sad", "Ideal_Sad_EB"}},
        {"Back_Side", {"idal", "Cloth_1", "Measurement_1"}},
    };
    // Each name gives both file names, so "Girl 2" loads "Girl 2.json" with "Girl 2.atlas".
    for (const auto& s : skeletons) {
        SCOPED_TRACE(s.name);
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(
            std::string(s.name) + ".json", std::string(s.name) + ".atlas", 1);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isLoaded());
        for (const char* a : s.animations) {
            EXPECT_TRUE(node->hasAnimation(a)) << a;
            // An animation that is present but has no length would pass the name check alone.
            EXPECT_GT(node->animationDuration(a), 0) << a;
        }
    }
    EXPECT_FALSE(log().contains("SkeletonAnimation:"));
    EXPECT_FALSE(log().contains("missing"));
}

TEST_F(FxContentTest, TheTitleGirlSewsBlinksAndSewsOn) {
    // As the title builds her, then its expression and blink callbacks.
    SkeletonAnimation* girl = SkeletonAnimation::createWithFile("Girl 2.json", "Girl 2.atlas", 1);
    girl->setPosition(526, 53);
    girl->setAnchorPoint(Point(0.5f, 0));
    girl->setScale(0.8f);
    layer_->addChild(girl);
    girl->setSlotsToSetupPose();
    girl->setTimeScale(1);
    girl->setAnimation(0, "Sew", true);
    // The wait for the blink further down relies on this length, so a changed skeleton stops the
    // test here instead of failing there.
    ASSERT_FLOAT_EQ(girl->animationDuration("Sew_EB"), 0.8f);

    advanceSeconds(3);
    // With a delay of 0 the blink follows the looping "Sew" as soon as that has played through
    // once, so after three seconds a single frame is enough for the change.
    girl->addAnimation(0, "Sew_EB", false, 0);
    advanceFrames(1);
    EXPECT_EQ(girl->currentAnimationName(0), "Sew_EB") << "Sew has long played once";
    // Together with the frame already run this covers the whole 0.8 s blink, so the queued "Sew"
    // takes over in the next frame.
    advanceSeconds(0.8);
    girl->addAnimation(0, "Sew", true, 0);
    advanceFrames(1);
    EXPECT_EQ(girl->currentAnimationName(0), "Sew");
    EXPECT_TRUE(girl->isCurrentLooping(0));

    // She is drawn above her position, her root at the bottom centre.
    const auto canvas = drawScene();
    // At scale 0.8 a point 300 units up the skeleton lies 240 above her position, so the square is
    // centred on y = 293.
    EXPECT_TRUE(drawnNear(*canvas, 526, 53 + int(0.8f * 300), 10)) << "her middle";
    EXPECT_FALSE(drawnNear(*canvas, 526, 30, 10)) << "below her feet";
    EXPECT_FALSE(drawnNear(*canvas, 100, 900, 20));
}

TEST_F(FxContentTest, TheSewingEndingsQueueTwoLoopingPoses) {
    // The teacher at half speed: set-up pose, clear, then two looping poses.
    SkeletonAnimation* teacher =
        SkeletonAnimation::createWithFile("Girl 2.json", "Girl 2.atlas", 1);
    teacher->setTimeScale(0.5f);
    layer_->addChild(teacher);
    teacher->setAnimation(0, "Sew", true);
    teacher->addAnimation(0, "Thinking", true);
    advanceSeconds(1);
    teacher->setToSetupPose();
    // With the track emptied, the next animation added becomes current at once, which the check
    // below sees before another frame has run.
    teacher->clearTrack(0);
    teacher->addAnimation(0, "Ideal_Angry_EB", true);
    teacher->addAnimation(0, "Ideal_Angry", true);
    EXPECT_EQ(teacher->currentAnimationName(0), "Ideal_Angry_EB");
    const float cycle = teacher->animationDuration("Ideal_Angry_EB") * 2;  // half speed
    // The two waits bracket the change: 0.05 s before the end of the cycle the first pose still
    // plays, and 0.05 s after it the second has taken over, although the first was added as
    // looping.
    advanceSeconds(cycle - 0.05);
    EXPECT_EQ(teacher->currentAnimationName(0), "Ideal_Angry_EB");
    advanceSeconds(0.1);
    EXPECT_EQ(teacher->currentAnimationName(0), "Ideal_Angry");
    EXPECT_TRUE(teacher->queuedAnimations(0).empty());
}

}  // namespace
