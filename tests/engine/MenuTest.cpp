/*
 * Drives menus with made-up touches and checks which item is selected, which callback runs and
 * what the layer underneath still receives. The first fixture stages a layer with a two-item menu;
 * the layer notes the tags of activated items and counts the touches that get through to it, so
 * one tap shows both who took it and what came of it. One case table changes the menu before the
 * tap, another changes the tree from inside the callback. The last two tests use a different
 * fixture, for touch switched by timers and for pictures replaced under a finger.
 */
#include <functional>
#include <string>
#include <vector>

#include "ButtonsFixture.h"
#include "EngineFixture.h"
#include "kestrel/Layer.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

namespace {

// The game layer that owns the menus and receives their callbacks.
class Owner : public Layer {
  public:
    static Owner* create() {
        auto* o = new Owner();
        o->init();
        o->autorelease();
        return o;
    }
    std::vector<int> activated;
    std::function<void(MenuItem*)> then;
    void pressed(Ref* sender) {
        auto* item = static_cast<MenuItem*>(sender);
        // The tag is noted before `then` runs, because `then` may take this layer off the stage.
        // No member is touched after it returns.
        activated.push_back(item->getTag());
        if (then) then(item);
    }
    void touchesBegan(const TouchSet&) override { ++sceneTouches; }
    int sceneTouches = 0;
};

class MenuTest : public EngineFixture {
  public:  // the case tables reach in
    Owner* owner = nullptr;
    Menu* menu = nullptr;
    MenuItemImage *left = nullptr, *right = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // The pictures must exist before item() loads them by name. Their 100 by 60 pixels give
        // the items the size that the screen points below count on.
        writePicture("button.png", 100, 60, Color4(200, 0, 0, 255));
        writePicture("button_on.png", 100, 60, Color4(0, 200, 0, 255));
        owner = Owner::create();
        owner->setTouchEnabled(true);
        left = item(1, {-100, 0});
        right = item(2, {100, 0});
        menu = Menu::create(left, right, nullptr);
        owner->addChild(menu);
        runLayer(owner);
    }
    MenuItemImage* item(int tag, Point at) {
        MenuItemImage* i = MenuItemImage::create("button.png", "button_on.png", owner,
                                                 menuSelector(&Owner::pressed));
        i->setTag(tag);
        i->setPosition(at);
        return i;
    }
    // Screen points: the menu sits at the window centre (384, 512).
    static Point onLeft() { return {284, 512}; }
    static Point onRight() { return {484, 512}; }
    static Point onNothing() { return {384, 900}; }
};

// A test name from a case's description.
std::string caseName(const char* what) {
    // GoogleTest wants names of letters, digits and underscores, so "item at scale 0" becomes
    // "item_at_scale_0". Two descriptions that differ only in punctuation would clash.
    std::string name;
    // A plain char may be negative, which isalnum must not be given; hence the cast.
    for (const char* c = what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace

TEST_F(MenuTest, AMenuSitsAtTheWindowCentreWhateverItsAnchor) {
    EXPECT_EQ(menu->getPosition(), Point(384, 512));
    menu->setAnchorPoint(Point(0, 0));
    // The menu's own origin still maps to the centre after the anchor moved to a corner, so item
    // positions can be read as offsets from (384, 512).
    EXPECT_EQ(menu->convertToWorldSpace(Point(0, 0)), Point(384, 512));
    const auto regs = touchRegistrations();
    ASSERT_EQ(regs.size(), 2u);
    // The menu is listed ahead of the layer and swallows, so the layer sees just what the menu
    // refuses.
    EXPECT_EQ(regs[0].delegate, static_cast<TouchDelegate*>(menu));
    EXPECT_EQ(regs[0].priority, Menu::kDefaultPriority);
    EXPECT_TRUE(regs[0].swallows);
}

// Began, with one change to the menu or its items; whether the tap on the
// left item is taken.
struct TakingCase {
    const char* what;
    std::function<void(MenuTest&)> change;
    // Where the tap lands. The left item covers x 234 to 334 and y 482 to 542, so (234, 482) is
    // its corner. At scale 2 it starts at 284 - 100 = 184, which takes in x 194. Turned a quarter
    // it covers x 254 to 314 and y 462 to 562: (284, 560) is now inside and (240, 512) outside.
    Point at;
    bool taken;
} const kTakingCases[] = {
    {"on an item", [](MenuTest&) {}, MenuTest::onLeft(), true},
    {"on no item", [](MenuTest&) {}, MenuTest::onNothing(), false},
    {"on the item's very edge", [](MenuTest&) {}, Point(234, 482), true},
    {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }, MenuTest::onLeft(), false},
    {"an ancestor hidden", [](MenuTest& t) { t.owner->setVisible(false); }, MenuTest::onLeft(),
     false},
    {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, MenuTest::onLeft(), false},
    {"item disabled", [](MenuTest& t) { t.left->setEnabled(false); }, MenuTest::onLeft(), false},
    {"item hidden", [](MenuTest& t) { t.left->setVisible(false); }, MenuTest::onLeft(), false},
    {"item at scale 0", [](MenuTest& t) { t.left->setScale(0); }, MenuTest::onLeft(), false},
    {"item scaled up", [](MenuTest& t) { t.left->setScale(2); }, Point(194, 512), true},
    {"item turned a quarter", [](MenuTest& t) { t.left->setRotation(90); }, Point(284, 560), true},
    {"beside the turned item", [](MenuTest& t) { t.left->setRotation(90); }, Point(240, 512),
     false},
    {"menu touch off", [](MenuTest& t) { t.menu->setTouchEnabled(false); }, MenuTest::onLeft(),
     false},
};

class MenuTakingTest : public MenuTest, public ::testing::WithParamInterface<TakingCase> {};

TEST_P(MenuTakingTest, TheRuleForTakingATouch) {
    const TakingCase& c = GetParam();
    c.change(*this);
    touchDown(c.at);
    EXPECT_EQ(menu->getState() == Menu::State::Tracking, c.taken);
    // A refused touch still reaches the layer, even in the case where the layer itself is hidden.
    EXPECT_EQ(owner->sceneTouches, c.taken ? 0 : 1);  // a taken touch is swallowed
    touchUp(c.at);
    EXPECT_EQ(owner->activated, c.taken ? std::vector<int>{1} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(EveryCase, MenuTakingTest, ::testing::ValuesIn(kTakingCases),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(MenuTest, OverlappingItemsGoToTheFirstInChildOrder) {
    // The right item now covers x 384 - 80 - 50 = 254 to 354 and the left one 234 to 334, so x 290
    // lies on both.
    right->setPosition(-80, 0);  // over the left one, added after it
    touchDown({290, 512});
    EXPECT_EQ(menu->getSelectedItem(), left);
    touchUp({290, 512});
    EXPECT_EQ(owner->activated, std::vector<int>{1});
}

TEST_F(MenuTest, MovesReselectAndTheEndActivatesTheLastSelected) {
    touchDown(onLeft());
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(left->getSelectedImage()->isVisible());
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    touchMove(onRight());
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    // Leaving the items drops the selection but not the touch: the menu goes on tracking, so the
    // next move can select again.
    touchMove(onNothing());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchMove(onRight());
    touchUp(onNothing());  // the item of the last move counts
    EXPECT_EQ(owner->activated, std::vector<int>{2});
    EXPECT_FALSE(right->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, AMoveOffEveryItemThenAnEndActivatesNothing) {
    touchDown(onLeft());
    touchMove(onNothing());
    touchUp(onNothing());
    EXPECT_TRUE(owner->activated.empty());
}

TEST_F(MenuTest, CancelledUnselectsAndActivatesNothing) {
    touchDown(onLeft());
    // The cancel comes while the finger is still on the item, where an end would have activated
    // it.
    touchCancel(onLeft());
    EXPECT_FALSE(left->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_TRUE(owner->activated.empty());
}

TEST_F(MenuTest, ASecondFingerIsRefusedWhileTracking) {
    touchDown(onLeft(), 1);
    touchDown(onRight(), 2);
    EXPECT_EQ(menu->getSelectedItem(), left);
    // The one touch counted is the second finger, passed on to the layer. Lifting it over the
    // right item first must neither activate that item nor end the first finger's tracking.
    EXPECT_EQ(owner->sceneTouches, 1);
    touchUp(onRight(), 2);
    touchUp(onLeft(), 1);
    EXPECT_EQ(owner->activated, std::vector<int>{1});
}

TEST_F(MenuTest, ItemsWithoutASelectedPictureKeepTheirNormalOne) {
    MenuItemImage* thumb =
        MenuItemImage::create("button.png", "", owner, menuSelector(&Owner::pressed));
    thumb->setPosition(0, 200);
    menu->addChild(thumb);
    // The menu's origin plus the item's offset: (384 + 0, 512 + 200).
    touchDown({384, 712});
    EXPECT_TRUE(thumb->isSelected());
    EXPECT_TRUE(thumb->getNormalImage()->isVisible());
    // The same file twice gives two pictures.
    EXPECT_NE(left->getNormalImage(), left->getSelectedImage());
}

TEST_F(MenuTest, ReplacingAPictureKeepsTagScaleAndPosition) {
    writePicture("wide.png", 300, 60, Color4(0, 0, 200, 255));
    left->setScale(0.5f);
    left->setNormalImage(Sprite::create("wide.png"));
    left->setSelectedImage(Sprite::create("wide.png"));
    EXPECT_EQ(left->getTag(), 1);
    EXPECT_EQ(left->getScale(), 0.5f);
    EXPECT_EQ(left->getPosition(), Point(-100, 0));
    // The size follows the new normal picture and is given before scaling, so the scale of 0.5
    // does not show in it. Two children mean that the old pictures were taken out.
    EXPECT_EQ(left->getContentSize(), Size(300, 60));
    EXPECT_EQ(left->getChildrenCount(), 2u);
}

// Each callback runs once, and a second tap finds the menu as the
// callback left it: gone, disabled or working.
struct CallbackCase {
    const char* what;
    // Runs inside the item's callback, while the menu is still busy with the end of the touch.
    std::function<void(MenuTest&, MenuItem*)> act;
    int callsAfterTwoTaps;
} const kCallbackCases[] = {
    {"replaces the scene",
     [](MenuTest&, MenuItem*) { Director::shared().replaceScene(Scene::create()); }, 1},
    {"disables every item",
     [](MenuTest& t, MenuItem*) {
         t.left->setEnabled(false);
         t.right->setEnabled(false);
     },
     1},
    {"switches the menu's touch off and on",
     [](MenuTest& t, MenuItem*) {
         // Switching off here drops the menu's registration in the middle of its own touch.
         // Switching on must register it afresh, or the second tap would go unheard.
         t.menu->setTouchEnabled(false);
         t.menu->setTouchEnabled(true);
     },
     2},
    {"removes its own item", [](MenuTest&, MenuItem* i) { i->removeFromParent(); }, 1},
    {"removes the menu", [](MenuTest& t, MenuItem*) { t.menu->removeFromParent(); }, 1},
    {"removes the whole layer", [](MenuTest& t, MenuItem*) { t.owner->removeFromParent(); }, 1},
};

class MenuCallbackTest : public MenuTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(MenuCallbackTest, TheMenuSurvivesWhateverItsCallbackDoes) {
    const CallbackCase& c = GetParam();
    int calls = 0;  // counted here: the owner may be gone
    owner->then = [&](MenuItem* i) {
        ++calls;
        c.act(*this, i);
    };
    tap(onLeft());
    // The frames give a scene change and the autorelease pool time to take effect, so the second
    // tap meets the tree as the callback left it.
    advanceFrames(2);
    tap(onLeft());
    EXPECT_EQ(calls, c.callsAfterTwoTaps);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, MenuCallbackTest, ::testing::ValuesIn(kCallbackCases),
                         [](const auto& info) { return caseName(info.param.what); });

TEST_F(MenuTest, TouchOffAndOnKeepsTheMenusOwnPriority) {
    struct Quiet : Menu {
        static Quiet* make() {
            auto* m = new Quiet();
            m->init();
            m->autorelease();
            return m;
        }
        // Both answers differ from an ordinary menu's, so a switch that put back fixed defaults
        // instead of asking the menu would show up in the registrations.
        int touchPriority() const override { return 0; }
        bool swallowsTouches() const override { return false; }
    };
    Quiet* quiet = Quiet::make();
    owner->addChild(quiet);
    quiet->setTouchEnabled(false);
    menu->setTouchEnabled(false);
    // The quiet menu is switched on first, yet the other must be listed first: priority decides,
    // -128 before 0, not the order of registering. The third entry is the layer.
    quiet->setTouchEnabled(true);
    menu->setTouchEnabled(true);
    const auto regs = touchRegistrations();
    ASSERT_EQ(regs.size(), 3u);
    EXPECT_EQ(regs[0].delegate, static_cast<TouchDelegate*>(menu));
    EXPECT_EQ(regs[0].priority, -128);
    EXPECT_EQ(regs[1].delegate, static_cast<TouchDelegate*>(quiet));
    EXPECT_EQ(regs[1].priority, 0);
    EXPECT_FALSE(regs[1].swallows);
}

TEST_F(MenuTest, AligningStacksItemsAtTheirCurrentScaleAroundTheOrigin) {
    // This menu never goes on the stage; aligning only needs the children and their sizes.
    Menu* list = Menu::create();
    MenuItemImage* a = item(1, {});
    MenuItemImage* b = item(2, {});
    MenuItemImage* c = item(3, {});
    b->setScale(0.5f);
    for (MenuItem* i : {a, b, c}) list->addChild(i);
    list->alignItemsVerticallyWithPadding(10);
    // Heights 60, 30, 60 and two gaps of 10: 170 high, from +85 down to -85.
    EXPECT_FLOAT_EQ(a->getPositionY(), 55);
    // From the top at 85, the first item reaches down to 25 and has its centre at 55. After the
    // gap the half-size one covers 15 to -15, and the last covers -25 to -85.
    EXPECT_FLOAT_EQ(b->getPositionY(), 0);
    EXPECT_FLOAT_EQ(c->getPositionY(), -55);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0);
}

TEST_F(MenuTest, ItemsAreFoundByTagAndAMenuCanBeMadeEmpty) {
    Menu* empty = Menu::create();
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_EQ(childByTagPath({Node::kNoTag, 2}, runningScene()), nullptr);
    EXPECT_EQ(menu->getChildByTag(2), right);
}

using MenuButtonsTest = buttons_test::ButtonsFixture;
using buttons_test::Buttons;

// Scenes switch a menu's touch off and on from timers, maybe while a finger
// rests on one of its buttons. The menu lets that touch go and takes the
// next one.
TEST_F(MenuButtonsTest, AMenuSwitchedOffUnderAFingerTakesTheNextTouch) {
    Buttons* layer = runButtons();
    MenuItemImage* item = layer->button("red.png", "blue.png", 3, {300, 300});
    // A delay of 0 fires on the next frame, after the touch below has begun; the other timer waits
    // until 0.2 seconds have passed. Touching before any frame runs is what puts the finger down
    // first.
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
    // The finger lifts over the same button, but its touch was dropped with the switch, so nothing
    // is activated.
    touchUp({300, 300});
    EXPECT_TRUE(layer->pressed.empty());

    advanceSeconds(0.3);
    ASSERT_TRUE(layer->menu->isTouchEnabled());
    tap({300, 300});
    EXPECT_EQ(layer->pressed, std::vector<int>{3});

    // Disabling the menu is the other switch: its registration stays.
    layer->menu->setEnabled(false);
    // This tap is refused. The final list of two therefore holds one tap from before the menu was
    // disabled and one from after it was enabled again.
    tap({300, 300});
    layer->menu->setEnabled(true);
    tap({300, 300});
    EXPECT_EQ(layer->pressed, (std::vector<int>{3, 3}));
}

// The title's and the overlay's sound buttons change their pictures in
// place, even while a finger is on them.
TEST_F(MenuButtonsTest, APictureReplacedInPlaceShowsAsTheItemsStateSays) {
    Buttons* layer = runButtons();
    MenuItemImage* item = layer->button("red.png", "blue.png", 12, {200, 600});
    item->setScale(0.5f);
    touchDown({200, 600});
    ASSERT_TRUE(item->isSelected());

    item->setNormalImageFile("wide.png");
    // The size changes at once although the new normal picture stays hidden: the finger is down,
    // so the selected one is showing.
    EXPECT_EQ(item->getContentSize(), Size(120, 30));
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // The new selected picture has to appear straight away, without waiting for another change of
    // selection.
    item->setSelectedImageFile("wide.png");
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touchUp({200, 600});
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(layer->pressed, std::vector<int>{12});
    EXPECT_EQ(item->getTag(), 12);
    EXPECT_EQ(item->getScale(), 0.5f);
    // The button was asked for in screen points, but its position counts from the menu's origin,
    // here (-184, 88).
    EXPECT_EQ(item->getPosition(), Point(200 - 384, 600 - 512));
    EXPECT_EQ(item->getChildrenCount(), 2u);

    // A picture shown elsewhere already is refused, and the item stays as it was.
    Sprite* elsewhere = Sprite::create("red.png");
    layer->addChild(elsewhere);
    // Remembered by address, so that the check below notices a swap as well as a loss. A node has
    // one parent at a time, and the sprite must keep the layer as its own.
    Node* normal = item->getNormalImage();
    item->setNormalImage(elsewhere);
    EXPECT_EQ(item->getNormalImage(), normal);
    EXPECT_EQ(item->getContentSize(), Size(120, 30));
    EXPECT_EQ(elsewhere->getParent(), layer);
}
