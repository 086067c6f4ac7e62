/*
 * Checks the scale animations of SpriteEffects by running them on a sprite or a menu item in a
 * running scene and reading the scale after a set number of frames. At 60 frames per second, a
 * step of 0.3 s takes 18 frames and the whole jelly of five steps takes 90.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "shell/SpriteEffects.h"

using namespace kestrel;

namespace {

class SpriteEffectsTest : public ComponentFixture {
  protected:
    Scene* scene = nullptr;
    void SetUp() override {
        ComponentFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
};

TEST_F(SpriteEffectsTest, ShakingJellyRunsFiveAbsoluteScalesAndRestsAtOne) {
    Sprite* sprite = Sprite::create("menu_Setting.png");
    // A start other than 1 shows that the steps are absolute: the sprite ends at 1.0, not back at
    // 0.8.
    sprite->setScale(0.8f);
    scene->addChild(sprite);
    SpriteEffects::ShakingJelly(sprite, 0.3f, 0.1f);

    struct Step {
        int frames;
        float x, y;
    };
    // The end of each 0.3 s step.
    const Step steps[] = {
        {18, 1.2f, 1.2f}, {18, 1.0f, 1.2f}, {18, 1.2f, 1.0f}, {18, 1.0f, 1.2f}, {18, 1.0f, 1.0f}};
    for (const Step& step : steps) {
        advanceFrames(step.frames);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), step.x);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), step.y);
    }
    // The effect ends by itself and leaves no action behind on the sprite.
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(SpriteEffectsTest, TheSquashStretchesTheItemAndSpringsBackWithAnOvershoot) {
    MenuItemImage* item = MenuItemImage::create("menu_Setting.png", "", nullptr, nullptr);
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    item->setScale(0.7f);
    SpriteEffects::ShakingJelly_Square_inner(item, 0.5f, 0.1f);
    advanceFrames(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.4f);
    // Starts above the 1.4 peak, so the first sample replaces it. The height is sampled on every
    // frame because the final 1.0 alone would not show the dip.
    float lowest = 2;
    for (int i = 0; i < 30; ++i) {
        advanceFrames(1);
        lowest = std::min(lowest, item->getScaleY());
    }
    EXPECT_LT(lowest, 1.0f);  // it passes 1.0 on the way back
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.0f);
}

TEST_F(SpriteEffectsTest, ASecondJellyRunsBesideTheFirstAndTheLaterSetsTheScale) {
    Sprite* sprite = Sprite::create("menu_Setting.png");
    scene->addChild(sprite);
    SpriteEffects::ShakingJelly(sprite, 0.3f, 0.1f);
    advanceFrames(18);
    SpriteEffects::ShakingJelly(sprite, 0.3f, 0.1f);
    // Starting the effect again neither stops nor replaces the one already running.
    EXPECT_EQ(sprite->numberOfRunningActions(), 2u);
    // The second one starts from 1.2 towards 1.2: it holds while the first
    // goes on to 1.0 x 1.2.
    advanceFrames(18);
    // If the first effect had the last word, x would be 1.0 here.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.2f);
    // The second effect began at frame 18 and needs 90 frames, so it is over at frame 108; this
    // advance goes on to frame 126, when both have finished.
    advanceFrames(90);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
}

TEST_F(SpriteEffectsTest, NothingToShakeIsIgnored) {
    // A scene with one sprite: shaking nothing neither touches it nor starts
    // an action anywhere.
    Sprite* sprite = Sprite::create("menu_Setting.png");
    scene->addChild(sprite);
    SpriteEffects::ShakingJelly(nullptr, 0.3f, 0.1f);
    SpriteEffects::ShakingJelly_Square_inner(nullptr, 0.5f, 0.1f);
    EXPECT_TRUE(actionsOf(sprite).empty());
    EXPECT_TRUE(actionsOf(scene).empty());
    // Half a second is longer than the first 0.3 s step, so an effect started by mistake would
    // have changed the scale by now.
    advanceFrames(30);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
}

}  // namespace
