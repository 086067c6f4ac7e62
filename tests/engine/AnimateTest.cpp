/*
 * Plays picture animations on sprites and checks which picture is up after a given number of
 * ticks. The fixture writes small pictures of differing sizes before each test, so a frame can be
 * told by the sprite's content size as well as by its texture. Tick counts follow from the time
 * per picture at 60 ticks a second: 0.3 s is 18 ticks. Stopping, restarting, reversing, copying
 * and unusable input are covered too.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "kestrel/Animate.h"
#include "kestrel/Animation.h"
#include "kestrel/Repeat.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

using namespace kestrel;

namespace {

class AnimateTest : public actiontest::ActionFixture {
  protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // The eyes: shut and open, of different sizes so that the size shows the frame.
        writePicture("Spa_eye-blink.png", 40, 20, Color4(0, 0, 0, 255));
        writePicture("Spa_eye-less.png", 60, 30, Color4(255, 255, 255, 255));
        writePicture("Curl_Hair_1.png", 10, 100, Color4(1, 1, 1, 255));
        writePicture("Curl_Hair_2.png", 12, 100, Color4(2, 2, 2, 255));
    }
    // Starts with the open eye, the second picture of blink(), so the change to the shut one on
    // the first tick can be seen.
    Sprite* eyelids() {
        Sprite* sprite = Sprite::create("Spa_eye-less.png");
        scene_->addChild(sprite);
        return sprite;
    }
    Animate* blink() {
        return Animate::create(Animation::create({"Spa_eye-blink.png", "Spa_eye-less.png"}, 0.3f));
    }
    static Texture* picture(const char* name) { return TextureCache::shared().addImage(name); }
};

TEST_F(AnimateTest, FramesShowFromTheFirstStepAndTheLastOneStays) {
    Sprite* sprite = eyelids();
    Animate* animate = blink();
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-less.png")));
    frames(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-blink.png")));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    // That makes 17 ticks, the last one still inside the first 0.3 s; tick 18 brings the second
    // picture.
    frames(16);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-blink.png")));
    frames(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-less.png")));
    EXPECT_EQ(sprite->getContentSize(), Size(60, 30));
    // Tick 36 completes the 0.6 s and the action leaves the sprite.
    frames(18);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    frames(30);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-less.png")));
}

TEST_F(AnimateTest, AStoppedAnimationKeepsItsFrameAndARestartBeginsAgain) {
    Sprite* strand = Sprite::create("Curl_Hair_1.png");
    scene_->addChild(strand);
    strand->runAction(RepeatForever::create(
        Animate::create(Animation::create({"Curl_Hair_1.png", "Curl_Hair_2.png"}, 0.1f))));
    // A picture lasts 6 ticks and a cycle 12, so tick 21 is the ninth of the second cycle.
    frames(6 + 6 + 6 + 3);  // into the second frame of the second cycle
    EXPECT_TRUE(strand->isFrameDisplayed(picture("Curl_Hair_2.png")));
    strand->stopAllActions();
    frames(10);
    EXPECT_TRUE(strand->isFrameDisplayed(picture("Curl_Hair_2.png")));
    EXPECT_EQ(strand->getContentSize(), Size(12, 100));

    // A blink started while one runs starts over from the shut frame.
    Sprite* sprite = eyelids();
    sprite->runAction(blink());
    frames(25);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-less.png")));
    sprite->stopAllActions();
    Animate* again = blink();
    sprite->runAction(again);
    // No picture has been chosen until the first step, and -1 stands for that.
    EXPECT_EQ(again->currentFrameIndex(), -1);
    frames(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-blink.png")));
    EXPECT_EQ(again->currentFrameIndex(), 0);
    frames(35);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-less.png")));
}

TEST_F(AnimateTest, FourFramesOfAFifteenthOfASecondEach) {
    writePicture("eye_1.png", 1, 1, Color4());
    writePicture("eye_2.png", 2, 1, Color4());
    writePicture("eye_3.png", 3, 1, Color4());
    writePicture("eye_4.png", 4, 1, Color4());
    Sprite* left = Sprite::create("eye_1.png");
    scene_->addChild(left);
    Animate* animate = Animate::create(
        Animation::create({"eye_1.png", "eye_2.png", "eye_3.png", "eye_4.png"}, 0.15f));
    left->runAction(animate);
    std::vector<float> widths;
    // Each picture is as many pixels wide as its place in the animation, so the width reads as the
    // frame number. At i = 7, 8 / 9 + 1 gives 1; at i = 8, 9 / 9 + 1 gives 2; from tick 36 on the
    // formula gives 5 and min holds it at 4.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        widths.push_back(left->getContentSize().width);
    }
    // Nine ticks each (the next frame shows on the ninth), the last one stays.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(widths[i], float(std::min(4, (i + 1) / 9 + 1))) << i;
}

TEST_F(AnimateTest, BadInputIsRefusedOrShownAsThePlaceholder) {
    // With no animation or no frames there is nothing to play, so create returns null and callers
    // have to check for it. A picture that cannot be found is not refused: it plays as the 64 x 64
    // placeholder.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_TRUE(log().contains("needs frames"));

    Sprite* sprite = eyelids();
    sprite->runAction(Animate::create(Animation::create({"missing.png"}, 0.1f)));
    frames(1);
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));

    // Not a sprite: the time passes, nothing is shown.
    Node* node = addNode();
    node->runAction(blink());
    // The complaint is logged as the action starts, before any tick. The action still lasts its 36
    // ticks, so whatever waits for its end keeps its timing.
    EXPECT_TRUE(log().contains("runs on a sprite"));
    frames(36);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, ReversedAndCopiedAnimations) {
    Sprite* sprite = eyelids();
    Animate* forwards = blink();
    Animate* copy = forwards->clone();
    // A copy shares the Animation object, so a change to that object would reach both actions.
    EXPECT_EQ(copy->getAnimation(), forwards->getAnimation());
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.6f);
    sprite->runAction(forwards->reverse());
    frames(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-less.png")));
    // The reversed order holds the open eye for 18 ticks, and the shut one shows on the
    // eighteenth.
    frames(17);
    EXPECT_TRUE(sprite->isFrameDisplayed(picture("Spa_eye-blink.png")));
}

}  // namespace
