#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Actions.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Dictionary.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Layer.h"
#include "kestrel/LayerColor.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/PropertyList.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/SpriteBatchNode.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/testing/Inspect.h"

using namespace kestrel;

namespace {

const Color4 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// A scene layer with one menu of buttons, as every scene of the game has.
class Buttons : public Layer {
  public:
    static Buttons* create() { return createAutoreleased<Buttons>(); }
    bool init() override {
        if (!Layer::init()) return false;
        menu = Menu::create();
        addChild(menu);
        return true;
    }
    // At a point of the screen (the menu sits at the window centre).
    MenuItemImage* button(const char* normal, const char* selected, int tag, Point at) {
        MenuItemImage* item =
            MenuItemImage::create(normal, selected, this, menuSelector(&Buttons::press));
        item->setTag(tag);
        item->setPosition(at.x - 384, at.y - 512);
        menu->addChild(item);
        return item;
    }
    void press(Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->getTag()); }
    void menuOff(float) { menu->setTouchEnabled(false); }
    void menuOn(float) { menu->setTouchEnabled(true); }

    Menu* menu = nullptr;
    std::vector<int> pressed;
};

class InventoryTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("red.png", 40, 40, kRed);
        writePicture("blue.png", 40, 40, kBlue);
        writePicture("wide.png", 120, 30, kBlue);
    }
    Buttons* runButtons() {
        Buttons* layer = Buttons::create();
        runLayer(layer);
        advanceFrames(1);  // a replacement waits for the scene-change point
        return layer;
    }
    // A finger put down and lifted at a point of the host's view, in pixels.
    static void tapInView(Point pixels) {
        Director& director = Director::shared();
        director.handleTouches(TouchPhase::Began, {{0, pixels}});
        director.handleTouches(TouchPhase::Ended, {{0, pixels}});
    }
};

}  // namespace

// The surface may have any size; the design stays 768 x 1024 and touches,
// given in view pixels with the origin top left, land where the picture is.
TEST_F(InventoryTest, TouchesAndPicturesFollowTheSurfaceWhateverItsSize) {
    struct Case {
        float width, height;
    } cases[] = {{768, 1024}, {1536, 2048}, {480, 800}, {1080, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        setFrameSize(c.width, c.height);
        Buttons* layer = runButtons();
        layer->button("red.png", "red.png", 5, {100, 200});  // covers 80..120 x 180..220
        // By hand: x scaled by width / 768, y flipped and scaled by height / 1024.
        auto pixels = [&](Point design) {
            return Point(design.x * c.width / 768, (1024 - design.y) * c.height / 1024);
        };
        const Point gl = Director::shared().convertToGL(pixels({100, 200}));
        EXPECT_NEAR(gl.x, 100, 1e-3);
        EXPECT_NEAR(gl.y, 200, 1e-3);
        EXPECT_EQ(Director::shared().getWinSize(), Size(768, 1024));

        tapInView(pixels({125, 200}));
        tapInView(pixels({100, 225}));
        EXPECT_TRUE(layer->pressed.empty());
        tapInView(pixels({100, 200}));
        tapInView(pixels({81, 219}));
        EXPECT_EQ(layer->pressed, (std::vector<int>{5, 5}));

        auto frame = renderFrame();
        ASSERT_EQ(frame->width(), int(c.width));
        ASSERT_EQ(frame->height(), int(c.height));
        auto at = [&](Point design) {
            return pixelAt(*frame, int(design.x * c.width / 768), int(design.y * c.height / 1024));
        };
        EXPECT_EQ(at({100, 200}), kRed);
        EXPECT_EQ(at({130, 200}), kBlack);
    }
}

// The banner rescale scales the running scene about its top edge; the
// scene's layer, anchored at its top too, does not move, and what is drawn,
// touches and menu hits all follow the scale.
TEST_F(InventoryTest, ABannerRescaleOfTheRunningSceneMovesPicturesAndTouchesAlike) {
    Buttons* layer = runButtons();
    layer->setAnchorPoint(Point(0.5f, 1.0f));
    EXPECT_EQ(layer->convertToWorldSpace(Point(0, 0)), Point(0, 0));
    MenuItemImage* item = layer->button("red.png", "red.png", 9, {384, 100});
    Scene* scene = runningScene();
    scene->setAnchorPoint(Point(0.5f, 1.0f));
    scene->runAction(ScaleTo::create(0.5f, 1.0f, 0.5f));
    advanceFrames(31);
    ASSERT_EQ(scene->getScaleY(), 0.5f);

    // 100 lies 924 below the top edge; at half height it shows 462 below it.
    const Point shown = item->convertToWorldSpace(Point(20, 20));
    EXPECT_NEAR(shown.x, 384, 1e-3);
    EXPECT_NEAR(shown.y, 562, 1e-3);
    EXPECT_EQ(layer->convertToWorldSpace(Point(0, 1024)), Point(0, 1024));
    auto frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 384, 562), kRed);
    EXPECT_EQ(pixelAt(*frame, 384, 100), kBlack);

    tap({384, 100});
    EXPECT_TRUE(layer->pressed.empty());
    tap({384, 562});
    tap({384, 553});  // the item is 20 high now: 552..572
    EXPECT_EQ(layer->pressed, (std::vector<int>{9, 9}));
}

// A rescale that comes while a transition runs scales the transition scene,
// the one running then: both scenes it shows shrink with it.
TEST_F(InventoryTest, ATransitionSceneScaledForABannerShrinksBothScenes) {
    Scene* out = Scene::create();
    out->addChild(LayerColor::create(kRed));
    runScene(out);
    Scene* in = Scene::create();
    in->addChild(LayerColor::create(kBlue));
    TransitionScene* fade = TransitionScene::create(1.5f, in);
    runScene(fade);
    advanceFrames(1);
    ASSERT_EQ(runningScene(), fade);
    fade->setAnchorPoint(Point(0.5f, 1.0f));
    fade->setScale(1.0f, 0.5f);
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 900), kRed);
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 100), kBlack);
    fade->hideOutShowIn();
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 900), kBlue);
    EXPECT_EQ(pixelAt(*renderFrame(), 384, 100), kBlack);
}

// Scenes switch a menu's touch off and on from timers, maybe while a finger
// rests on one of its buttons. The menu lets that touch go and takes the
// next one.
TEST_F(InventoryTest, AMenuSwitchedOffUnderAFingerTakesTheNextTouch) {
    Buttons* layer = runButtons();
    MenuItemImage* item = layer->button("red.png", "blue.png", 3, {300, 300});
    layer->scheduleOnce(timerSelector(&Buttons::menuOff), 0);
    layer->scheduleOnce(timerSelector(&Buttons::menuOn), 0.2f);
    touchDown({300, 300});
    EXPECT_EQ(layer->menu->getState(), Menu::State::Tracking);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    advanceFrames(1);
    EXPECT_FALSE(layer->menu->isTouchEnabled());
    EXPECT_EQ(layer->menu->getState(), Menu::State::Waiting);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    touchUp({300, 300});
    EXPECT_TRUE(layer->pressed.empty());

    advanceSeconds(0.3);
    ASSERT_TRUE(layer->menu->isTouchEnabled());
    tap({300, 300});
    EXPECT_EQ(layer->pressed, std::vector<int>{3});

    // Disabling the menu is the other switch: its registration stays.
    layer->menu->setEnabled(false);
    tap({300, 300});
    layer->menu->setEnabled(true);
    tap({300, 300});
    EXPECT_EQ(layer->pressed, (std::vector<int>{3, 3}));
}

// The title's and the overlay's sound buttons change their pictures in
// place, even while a finger is on them.
TEST_F(InventoryTest, APictureReplacedInPlaceShowsAsTheItemsStateSays) {
    Buttons* layer = runButtons();
    MenuItemImage* item = layer->button("red.png", "blue.png", 12, {200, 600});
    item->setScale(0.5f);
    touchDown({200, 600});
    ASSERT_TRUE(item->isSelected());

    item->setNormalImageFile("wide.png");
    EXPECT_EQ(item->getContentSize(), Size(120, 30));
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setSelectedImageFile("wide.png");
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touchUp({200, 600});
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(layer->pressed, std::vector<int>{12});
    EXPECT_EQ(item->getTag(), 12);
    EXPECT_EQ(item->getScale(), 0.5f);
    EXPECT_EQ(item->getPosition(), Point(200 - 384, 600 - 512));
    EXPECT_EQ(item->getChildrenCount(), 2u);

    // A picture shown elsewhere already is refused, and the item stays as it was.
    Sprite* elsewhere = Sprite::create("red.png");
    layer->addChild(elsewhere);
    Node* normal = item->getNormalImage();
    item->setNormalImage(elsewhere);
    EXPECT_EQ(item->getNormalImage(), normal);
    EXPECT_EQ(item->getContentSize(), Size(120, 30));
    EXPECT_EQ(elsewhere->getParent(), layer);
}

// The dictionary of texts is made autoreleased wherever it is asked for; its
// text stays readable until the end of that frame.
TEST_F(InventoryTest, AnAutoreleasedDictionaryLivesToTheEndOfTheFrame) {
    Value words = Value::emptyDictionary();
    Value columns = Value::emptyArray();
    for (int i = 0; i < 55; ++i) columns.append("text " + std::to_string(i));
    words.set("Hello", columns);
    writeContentFile("MultiLanguage.plist", PropertyList::toXml(words));

    struct Reader : Node {
        const char* text = nullptr;
        std::string seen;
        std::size_t pending = 0;
        void look(float) {
            text = Dictionary::createFromFile("MultiLanguage.plist")
                       ->get("Hello")
                       .get(13)
                       .asString()
                       .c_str();
        }
        void use(float) {
            seen = text;
            pending = AutoreleasePool::pendingCount();
        }
    };
    Reader* reader = new Reader();
    reader->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(reader);
    runScene(scene);
    reader->scheduleOnce(timerSelector(&Reader::look), 0.1f);
    reader->scheduleOnce(timerSelector(&Reader::use), 0.1f);
    advanceSeconds(0.2);
    EXPECT_EQ(reader->seen, "text 13");
    EXPECT_GE(reader->pending, 1u);
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);

    // Asked for between frames (in a touch handler), it lives through the next one.
    reader->look(0);
    EXPECT_GE(AutoreleasePool::pendingCount(), 1u);
    reader->scheduleOnce(timerSelector(&Reader::use), 0);
    reader->seen.clear();
    advanceFrames(1);
    EXPECT_EQ(reader->seen, "text 13");
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);
}

// Bubbles: sprites of the batch's own texture, made without limit, each
// with its actions, taken away with their clean-up.
TEST_F(InventoryTest, ABatchGrowsPastItsCapacityWithSpritesOfItsTexture) {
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
    RefPtr<Node> first(batch->getChildByTag(5000));
    batch->removeChildByTag(5000);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->numberOfRunningActions(), 0u);
    EXPECT_EQ(kestrel::testing::actionTargetCount(), targets - 1);
    EXPECT_EQ(batch->getChildByTag(5000), nullptr);
    EXPECT_EQ(pixelAt(*renderFrame(), 300, 100), kBlue);
    EXPECT_EQ(pixelAt(*renderFrame(), 300, 140), kBlack);
}

// A recreated graphics context: the graphics state is set up again, while
// scenes, schedules and textures carry on untouched. The frame-statistics
// switch changes nothing that can be seen here.
TEST_F(InventoryTest, TheGraphicsStateRecoversWithoutDisturbingTheGame) {
    GraphicsView& view = GraphicsView::shared();
    ASSERT_EQ(Director::shared().getGraphicsView(), &view);
    struct Clock : Node {
        int ticks = 0;
        void count(float) { ++ticks; }
    };
    Clock* clock = new Clock();
    clock->autorelease();
    Scene* scene = Scene::create();
    scene->addChild(clock);
    Sprite* red = Sprite::create("red.png");
    red->setPosition(100, 100);
    scene->addChild(red);
    runScene(scene);
    clock->schedule(timerSelector(&Clock::count), 0.5f);
    advanceSeconds(1);
    ASSERT_EQ(clock->ticks, 2);

    auto before = renderFrame();
    Director::shared().setDisplayStats(true);
    EXPECT_TRUE(Director::shared().isDisplayStats());
    auto withStats = renderFrame();
    Director::shared().setDisplayStats(false);
    EXPECT_EQ(std::memcmp(before->pixels(), withStats->pixels(),
                          std::size_t(before->width()) * before->height() * 4),
              0);

    Texture* texture = red->getTexture();
    Director::shared().stopAnimation();
    advanceSeconds(5);  // in the background: no frames
    view.recoverGraphicsState();
    Director::shared().startAnimation();
    EXPECT_EQ(view.graphicsRecoveries(), 1u);
    EXPECT_EQ(runningScene(), scene);
    EXPECT_EQ(red->getTexture(), texture);
    EXPECT_EQ(TextureCache::shared().textureForName("red.png"), texture);
    EXPECT_EQ(clock->ticks, 2);
    advanceSeconds(1);
    EXPECT_EQ(clock->ticks, 4);
    EXPECT_EQ(pixelAt(*renderFrame(), 100, 100), kRed);
}

// Lookups by tag in a crowded parent (bubbles and drops by the thousand,
// trays sharing a tag) find the first child in child order with that tag,
// through any mixture of adding, removing, re-ordering and re-tagging.
TEST_F(InventoryTest, ChildByTagStaysTheFirstInChildOrderThroughAnyChange) {
    std::mt19937 draw(20);
    auto pick = [&](int n) { return int(draw() % unsigned(n)); };
    const int tags[] = {Node::kNoTag, 0, 1, 2, 25000, 50000, 5000, 5001};
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    scene->addChild(parent);
    runScene(scene);
    auto reference = [&](int tag) -> Node* {
        for (Node* child : parent->getChildren())
            if (child->getTag() == tag) return child;
        return nullptr;
    };
    for (int step = 0; step < 4000; ++step) {
        const int children = int(parent->getChildrenCount());
        Node* someone = children ? parent->getChildren()[std::size_t(pick(children))] : nullptr;
        switch (pick(children < 20 ? 1 : 5)) {
            case 0:
                parent->addChild(Node::create(), pick(5) - 1, tags[pick(8)]);
                break;
            case 1:
                parent->removeChild(someone, pick(2) == 0);
                break;
            case 2:
                parent->reorderChild(someone, pick(5) - 1);
                break;
            case 3:
                someone->setTag(tags[pick(8)]);
                break;
            default:
                for (int tag : tags) {
                    ASSERT_EQ(parent->getChildByTag(tag), reference(tag))
                        << "tag " << tag << " at step " << step;
                }
                ASSERT_EQ(parent->getChildByTag(12345), nullptr);
        }
    }
    // A child that changes parents is found in its new one only.
    Node* other = Node::create();
    scene->addChild(other);
    Node* tray = Node::create();
    parent->addChild(tray, 0, 4321);
    ASSERT_EQ(parent->getChildByTag(4321), tray);
    RefPtr<Node> keep(tray);
    parent->removeChild(tray, false);
    other->addChild(tray, 0, 4321);
    EXPECT_EQ(parent->getChildByTag(4321), nullptr);
    EXPECT_EQ(other->getChildByTag(4321), tray);
}
