/*
 * Drives the scrolling menu with scripted touches and counts how often its one item calls back to
 * the host. SetUp builds host, item and menu afresh for each test, play() sends one touch as down,
 * moves and up, and the host's counter tells whether the lift activated the item. The outcome
 * depends on where the touch started, the x of the last move and where the finger lifted. The last
 * move's x survives from one touch to the next, so the order of touches within a test matters.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/Array.h"
#include "kestrel/Layer.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "shell/ZULScrollingMenuNew.h"

using namespace kestrel;

namespace {

class MenuHost : public Layer {
  public:
    static MenuHost* create() { return createAutoreleased<MenuHost>(); }
    void onItem(Ref*) { ++activations; }
    int activations = 0;
};

// One touch: down, moves, up.
struct Path {
    Point down;
    std::vector<Point> moves;
    Point up;
};

class ZULScrollingMenuNewTest : public ComponentFixture {
  protected:
    MenuHost* host = nullptr;
    ZULScrollingMenuNew* menu = nullptr;
    MenuItemImage* item = nullptr;

    // One item 800 x 1000 in the middle of the window, so that every point
    // of these tests lies on it, inside the activation rectangle or not.
    void SetUp() override {
        ComponentFixture::SetUp();
        // The picture has to exist before the item is created from it, and its size gives the item
        // its touch area.
        writePicture("wide.png", 800, 1000, Color4(200, 40, 40, 255));
        host = MenuHost::create();
        item = MenuItemImage::create("wide.png", "wide.png", host, menuSelector(&MenuHost::onItem));
        // Relative to the menu at (384, 512) this puts the item's centre at (384, 537), so it
        // covers x -16 to 784 and y 37 to 1037.
        item->setPosition(0, 25);
        Array* items = Array::create();
        items->addObject(item);
        menu = ZULScrollingMenuNew::createWithArray(items);
        // A fatal failure here leaves SetUp at once and gtest then skips the test body, so no test
        // runs on a null menu.
        ASSERT_NE(menu, nullptr);
        host->addChild(menu);
        runLayer(host);
    }
    void play(const Path& path) {
        touchDown(path.down);
        // With an empty list no move is sent, so the menu's last moved x stays what an earlier
        // touch left.
        for (const Point& p : path.moves) touchMove(p);
        touchUp(path.up);
    }
};

TEST_F(ZULScrollingMenuNewTest, ItIsAnOrdinaryMenuOfTheGivenItemsInTheWindowCentre) {
    EXPECT_EQ(menu->getPosition(), Point(384, 512));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(menu->getChildren()[0], item);
    Array* mixed = Array::create();
    // A plain Layer is not a menu item: it is left out and logged, while the item after it is
    // still taken, giving one child from two entries.
    mixed->addObject(Layer::create());
    mixed->addObject(MenuItemImage::create("wide.png", "wide.png", host, nullptr));
    ZULScrollingMenuNew* other = ZULScrollingMenuNew::createWithArray(mixed);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getChildrenCount(), 1u);
    EXPECT_TRUE(log().contains("not a menu item"));
}

struct NearTapCase {
    const char* what;
    std::vector<Path> earlier;  // touches that leave their last move behind
    Path touch;
    bool activates;
};
// Leaves a last x of 100. Defined before the table because the table copies it during
// initialisation, which follows the order of definition.
const Path kMoveEndingAt100{{300, 537}, {{200, 537}, {100, 537}}, {100, 537}};
// If the last moved x equals the start, the touch activates wherever it ends: start 100, last 100
// activates even with the lift at 700. Otherwise the lift must be inside the rectangle and less
// than 15 units from the start in the direction of the last move: start 384, last 404 accepts
// 398.9 (14.9) and refuses 399 (15). A lift on the other side passes, as 344 gives -40. Before any
// move the last x is 0, so a still tap at 100 counts as a left move and needs the rectangle.
const NearTapCase kNearTapCases[] = {
    {"still tap inside, nothing moved before", {}, {{384, 537}, {}, {384, 537}}, true},
    {"still tap outside, nothing moved before", {}, {{100, 537}, {}, {100, 537}}, false},
    {"still tap outside where an earlier touch last moved",
     {kMoveEndingAt100},
     {{100, 537}, {}, {100, 537}},
     true},
    {"still tap inside after an earlier touch moved elsewhere",
     {kMoveEndingAt100},
     {{384, 537}, {}, {384, 537}},
     true},
    {"moved right 20, lifted 10 right", {}, {{384, 537}, {{404, 537}}, {394, 537}}, true},
    {"moved right 20, lifted 14.9 right", {}, {{384, 537}, {{404, 537}}, {398.9f, 537}}, true},
    {"moved right 20, lifted 15 right", {}, {{384, 537}, {{404, 537}}, {399, 537}}, false},
    {"moved right 20, lifted 20 right", {}, {{384, 537}, {{404, 537}}, {404, 537}}, false},
    {"moved right, lifted 10 right outside", {}, {{384, 880}, {{404, 880}}, {394, 880}}, false},
    {"moved right, lifted 40 left of the start", {}, {{384, 537}, {{404, 537}}, {344, 537}}, true},
    {"moved left 20, lifted 10 left", {}, {{384, 537}, {{364, 537}}, {374, 537}}, true},
    {"moved left 20, lifted 20 left", {}, {{384, 537}, {{364, 537}}, {364, 537}}, false},
    {"moved left, lifted where it started", {}, {{384, 537}, {{364, 537}}, {384, 537}}, true},
    {"moved left, lifted far right", {}, {{384, 537}, {{364, 537}}, {584, 537}}, true},
    {"moved left, lifted 10 left outside", {}, {{120, 537}, {{100, 537}}, {110, 537}}, false},
    {"came back to its start outside and lifted far off",
     {},
     {{100, 537}, {{150, 537}, {100, 537}}, {700, 537}},
     true},
};

// A fresh menu for every case, as the last move outlives a touch.
class NearTapTest : public ZULScrollingMenuNewTest,
                    public ::testing::WithParamInterface<NearTapCase> {};

TEST_P(NearTapTest, NearTapsByStartLastMoveAndEnd) {
    const NearTapCase& c = GetParam();
    for (const Path& p : c.earlier) play(p);
    // An earlier touch must not count towards the one being judged.
    host->activations = 0;
    play(c.touch);
    EXPECT_EQ(host->activations, c.activates ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(EveryCase, NearTapTest, ::testing::ValuesIn(kNearTapCases),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "14.9" becomes "14_9". The descriptions must stay distinct after
                             // the replacement.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(ZULScrollingMenuNewTest, TheActivationRectangleHoldsOnlyPointsStrictlyInside) {
    struct Case {
        Point end;
        bool inside;
    };
    // x from 131.25 to 633, y from 248 to 836 on the 768 x 1024 window.
    const Case cases[] = {
        {{131.25f, 537}, false}, {{131.5f, 537}, true}, {{632.75f, 537}, true}, {{633, 537}, false},
        {{384, 248}, false},     {{384, 248.5f}, true}, {{384, 835.5f}, true},  {{384, 836}, false},
        {{20, 537}, false},      {{384, 960}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZULScrollingMenuNew::insideActivationRect(c.end, Size(768, 1024)), c.inside)
            << c.end.x << "," << c.end.y;
        // Through touches: a finger that moved 5 units left and was lifted there.
        host->activations = 0;
        // Start and last x differ by 5, so the equal-x case cannot arise, and 5 stays below 15:
        // the rectangle alone decides.
        play({Point(c.end.x + 5, c.end.y), {c.end}, c.end});
        EXPECT_EQ(host->activations, c.inside ? 1 : 0) << c.end.x << "," << c.end.y;
    }
    // This is the lift of the last row, kept after the touch although it lay outside the
    // rectangle.
    EXPECT_EQ(menu->getEndPoint(), Point(384, 960));
}

TEST_F(ZULScrollingMenuNewTest, StartAndLastMovedXAreKeptFromTouchToTouch) {
    EXPECT_EQ(menu->getLastMovedX(), 0);
    play({{300, 537}, {{250, 537}}, {250, 537}});
    EXPECT_EQ(menu->getStartX(), 300);
    EXPECT_EQ(menu->getLastMovedX(), 250);
    play({{500, 537}, {}, {500, 537}});
    EXPECT_EQ(menu->getStartX(), 500);
    // The still tap sent no move, so the 250 of the touch before remains.
    EXPECT_EQ(menu->getLastMovedX(), 250);
    // A touch on nothing still sets the start; the menu does not take it.
    item->setEnabled(false);
    touchDown(Point(600, 537));
    EXPECT_EQ(menu->getStartX(), 600);
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    touchUp(Point(600, 537));
}

TEST_F(ZULScrollingMenuNewTest, ADisabledItemOrACancelledTouchActivatesNothing) {
    touchDown(Point(384, 537));
    EXPECT_TRUE(item->isSelected());
    // Cancelling undoes the selection made by the touch down without calling the host.
    touchCancel(Point(384, 537));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_EQ(host->activations, 0);

    item->setEnabled(false);
    play({{384, 537}, {}, {384, 537}});
    EXPECT_EQ(host->activations, 0);
    item->setEnabled(true);
    // The same touch activates once the item is enabled again, so the 0 above was due to the
    // disabled item and not to the place touched.
    play({{384, 537}, {}, {384, 537}});
    EXPECT_EQ(host->activations, 1);
}

}  // namespace
