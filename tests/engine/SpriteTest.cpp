/*
 * Checks how a sprite's size and texture rectangle follow the picture it is given, and how a batch
 * treats the children added to it. Pictures of distinct sizes are written first, so that a size
 * read back tells which picture was used. The batch tests go past the stated capacity, then remove
 * children by tag and look at what remains, including running actions and drawn pixels.
 */
#include "ButtonsFixture.h"
#include "EngineFixture.h"
#include "kestrel/Actions.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/SpriteBatchNode.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;

namespace {
class SpriteTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("Spa_Left_Up_EyeBrow Hair_ (1).png", 40, 20, Color4(1, 2, 3, 255));
        writePicture("lips_2.png", 80, 60, Color4(9, 9, 9, 255));
        writePicture("sub/frame.png", 30, 90, Color4(9, 9, 9, 255));
    }
};
}  // namespace

TEST_F(SpriteTest, PicturesAreFoundByTheirExactNames) {
    Sprite* s = Sprite::create("Spa_Left_Up_EyeBrow Hair_ (1).png");
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_FALSE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(Sprite::create("sub/frame.png")->getContentSize(), Size(30, 90));
    // The same name in lower case must not match, even where the file system ignores case; the
    // sprite then carries a placeholder texture.
    EXPECT_TRUE(Sprite::create("spa_left_up_eyebrow hair_ (1).png")->getTexture()->isPlaceholder());
}

TEST_F(SpriteTest, FlipsDoNotChangeTheBox) {
    Sprite* s = Sprite::create("lips_2.png");
    s->setPosition(100, 100);
    const Rect before = s->boundingBox();
    s->setFlipX(true);
    s->setFlipY(true);
    EXPECT_EQ(s->boundingBox(), before);
}

TEST_F(SpriteTest, ATextureSwapKeepsTheRectangleAndTheSize) {
    Sprite* s = Sprite::create("Spa_Left_Up_EyeBrow Hair_ (1).png");
    // Half of the 40 by 20 picture. The new texture is 80 by 60, so a size still at 20 by 20 shows
    // that the swap did not reset the rectangle.
    s->setTextureRect(Rect(0, 0, 20, 20));
    s->setFlipX(true);
    Texture* lips = TextureCache::shared().addImage("lips_2.png");
    s->setTexture(lips);
    EXPECT_EQ(s->getTexture(), lips);
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 20, 20));
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    EXPECT_TRUE(s->isFlipX());
}

TEST_F(SpriteTest, AFrameIsAWholePictureAndSetsTheSize) {
    Sprite* s = Sprite::create("lips_2.png");
    Texture* frame = TextureCache::shared().addImage("sub/frame.png");
    // Unlike setTexture above, this takes the whole picture as the new rectangle and size.
    s->setDisplayFrame(frame);
    EXPECT_EQ(s->getContentSize(), Size(30, 90));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 30, 90));
    EXPECT_TRUE(s->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, ABatchTakesSpritesOfItsPictureBeyondItsCapacity) {
    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::create("lips_2.png", 4);
    scene->addChild(batch, 6008);
    runScene(scene);
    for (int i = 0; i < 40; ++i) {
        Sprite* drop = Sprite::createWithTexture(batch->getTexture());
        drop->setPosition(float(i), 0);
        batch->addChild(drop, 0, 2000 + i);
    }
    EXPECT_EQ(batch->getChildrenCount(), 40u);
    EXPECT_EQ(batch->getChildByTag(2039)->getPositionX(), 39);
    batch->removeChildByTag(2000);
    EXPECT_EQ(batch->getChildByTag(2000), nullptr);
    // A sprite of another picture shows the batch's own.
    Sprite* stranger = Sprite::create("sub/frame.png");
    batch->addChild(stranger);
    EXPECT_EQ(stranger->getTexture(), batch->getTexture());
    // The texture is replaced but the size stays that of the sprite's first picture. The stranger
    // brings the count back from 39 to 40, and the plain node added next is refused, so the count
    // stays there.
    EXPECT_EQ(stranger->getContentSize(), Size(30, 90));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 40u);
}

using SpriteBatchTest = buttons_test::ButtonsFixture;
using buttons_test::kBlack;
using buttons_test::kBlue;

// Bubbles: sprites of the batch's own texture, made without limit, each
// with its actions, taken away with their clean-up.
TEST_F(SpriteBatchTest, ABatchGrowsPastItsCapacityWithSpritesOfItsTexture) {
    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::create("blue.png", 500);
    scene->addChild(batch, 6008);
    runScene(scene);
    for (int i = 0; i < 600; ++i) {
        Sprite* bubble = Sprite::createWithTexture(batch->getTexture());
        ASSERT_EQ(bubble->getContentSize(), Size(40, 40));
        ASSERT_EQ(bubble->getTextureRect(), Rect(0, 0, 40, 40));
        bubble->setPosition(float(20 + i), 100);
        batch->addChild(bubble, 0, 5000 + i);
        bubble->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    }
    advanceFrames(2);
    EXPECT_EQ(batch->getChildrenCount(), 600u);
    Node* last = batch->getChildByTag(5599);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->numberOfRunningActions(), 1u);
    const std::size_t targets = kestrel::testing::actionTargetCount();
    // Keeps the bubble alive after the batch lets go of it, so that its parent and actions can
    // still be read.
    RefPtr<Node> first(batch->getChildByTag(5000));
    batch->removeChildByTag(5000);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->numberOfRunningActions(), 0u);
    EXPECT_EQ(kestrel::testing::actionTargetCount(), targets - 1);
    EXPECT_EQ(batch->getChildByTag(5000), nullptr);
    // Bubble centres run along y 100 from x 20 to 619, so this point is covered at whatever angle
    // they stand. A turned 40 by 40 square reaches about 28 from its centre, so y 140 stays bare.
    EXPECT_EQ(pixelAt(*renderFrame(), 300, 100), kBlue);
    EXPECT_EQ(pixelAt(*renderFrame(), 300, 140), kBlack);
}
