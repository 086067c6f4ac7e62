/*
 * Plays touches on a menu of two thumbnails inside a scrolling tray and checks which thumbnail
 * looks pressed, which is activated and how far the tray moves. SetUp nests menu, page, tray and
 * scene layer, runs the scene and waits until the tray rests at x 0, because later checks read the
 * tray's position as a plain drag distance. A test then places the menu, sends a down, moves, and
 * an up or a cancel, and reads the menu's state and the tags gathered by Taps. Tags pile up within
 * a test, so they must be cleared before a later touch is judged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "shell/MenuTouchDown.h"
#include "shell/TrayScrollLayer.h"

using namespace kestrel;

namespace {

// The scene handler the thumbnails call.
class Taps : public Ref {
  public:
    // Kept in order of arrival, so a thumbnail activated twice by one touch would show as two
    // entries and fail the comparison.
    std::vector<int> tags;
    void tapped(Ref* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
};

// Two 86 x 86 thumbnails side by side on the first page of a tray that
// scrolls over the whole screen, the way the make-up trays hold them.
class MenuTouchDownTest : public ComponentFixture {
  protected:
    RefPtr<Taps> taps = new Taps();
    TrayScrollLayer* tray = nullptr;
    MenuTouchDown* menu = nullptr;
    MenuItemImage* first = nullptr;
    MenuItemImage* second = nullptr;

    void SetUp() override {
        ComponentFixture::SetUp();
        taps->release();  // the RefPtr holds it
        first = MenuItemImage::create("menu_Setting.png", "share_Setting.png", taps.get(),
                                      menuSelector(&Taps::tapped));
        second =
            MenuItemImage::create("menu_Setting.png", "", taps.get(), menuSelector(&Taps::tapped));
        first->setTag(1001);
        second->setTag(1002);
        first->setPosition(0, 0);
        // 90 units between centres of 86 wide pictures leaves a gap of 4: with the menu at x 384
        // the first ends at 427 and the second starts at 431. The slide tests depend on that
        // narrow gap.
        second->setPosition(90, 0);
        menu = MenuTouchDown::create(first, second, nullptr);
        ASSERT_NE(menu, nullptr);
        Layer* page = Layer::create();
        page->addChild(menu, 3);
        tray = TrayScrollLayer::create({page}, 1, Rect(0, 0, 768, 1024));
        MiniGameLayer* sceneLayer = MiniGameLayer::create();
        sceneLayer->addChild(tray, 2);
        runLayer(sceneLayer);
        advanceSeconds(1.6);
        ASSERT_EQ(tray->getPositionX(), 0);
    }
    // Thumbnail 1 covers x 341..427, thumbnail 2 x 431..517, around the menu's y.
    void placeMenuAt(float y) { menu->setPosition(384, y); }
};

TEST_F(MenuTouchDownTest, ItIsCentredEnabledAndListensAtZeroWithoutSwallowing) {
    MenuTouchDown* fresh = MenuTouchDown::create(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPosition(), Point(384, 512));
    EXPECT_TRUE(fresh->isEnabled());
    // Asked of the menu on the running scene, not of the fresh one, which is never added to a
    // scene.
    const auto found = registrationsOf(menu);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found[0].targeted);
    EXPECT_EQ(found[0].priority, 0);
    EXPECT_FALSE(found[0].swallows);
}

TEST_F(MenuTouchDownTest, OnlyTouchesStrictlyInsideTheBandAreTaken) {
    struct Case {
        float menuY, touchY;
        bool taken;
    };
    // The band is open at both ends: 225 and 935 are refused, half a unit further in is taken. In
    // the refused cases the touch is at the exact centre of the thumbnail, so only the band can be
    // the reason.
    const Case cases[] = {
        {225, 225, false}, {225, 225.5f, true}, {230, 226, true},
        {935, 935, false}, {935, 934.5f, true}, {500, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch at y " << c.touchY);
        placeMenuAt(c.menuY);
        taps->tags.clear();
        touchDown(Point(384, c.touchY));
        EXPECT_EQ(menu->getState() == Menu::State::Tracking, c.taken);
        EXPECT_EQ(first->isSelected(), c.taken);
        touchUp(Point(384, c.touchY));
        EXPECT_EQ(taps->tags, c.taken ? std::vector<int>{1001} : std::vector<int>{});
        EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    }
}

TEST_F(MenuTouchDownTest, AThumbnailIsActivatedOnlyWhenLiftedWithinTenUnits) {
    placeMenuAt(512);
    struct Case {
        Point lift;
        bool activated;
    };
    const Point down(380, 512);
    // The limit of ten holds for x and y separately: (-10, -10) is about 14 units away in a
    // straight line and still counts, while (-11, 3) fails on x alone. All the lifts stay inside
    // the first thumbnail, x 341 to 427, so a refusal comes from the distance and not from leaving
    // the picture.
    const Case cases[] = {
        {down, true},
        {down + Point(10, 0), true},
        {down + Point(0, 10), true},
        {down + Point(-10, -10), true},
        {down + Point(10, -10), true},
        {down + Point(11, 0), false},
        {down + Point(0, -11), false},
        {down + Point(-11, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifted at " << c.lift.x << ", " << c.lift.y);
        taps->tags.clear();
        touchDown(down);
        touchMove(c.lift);
        touchUp(c.lift);
        EXPECT_EQ(taps->tags, c.activated ? std::vector<int>{1001} : std::vector<int>{});
        EXPECT_FALSE(first->isSelected());
        advanceSeconds(0.5);  // let the tray settle after the short drag
    }
}

TEST_F(MenuTouchDownTest, ADragOfTheTrayPicksNothingButTheTrayStillTurns) {
    placeMenuAt(512);
    touchDown(Point(380, 512));
    // 80 units to the left of the touch, and the tray follows one for one. The lift below is 180
    // units away from the touch, far past the ten that still activate.
    touchMove(Point(300, 512));
    EXPECT_EQ(tray->getPositionX(), -80);
    touchUp(Point(200, 512));
    EXPECT_TRUE(taps->tags.empty());
    advanceSeconds(0.5);
    EXPECT_EQ(tray->getPositionX(), 0);  // one page only: it springs back
}

TEST_F(MenuTouchDownTest, ASlideOntoTheNeighbourActivatesTheThumbnailUnderTheFinger) {
    placeMenuAt(512);
    // 424 is 3 units inside the first thumbnail's right edge and 434 is 3 units inside the
    // second's left edge. The slide is exactly 10 units long, the longest that still activates.
    touchDown(Point(424, 512));
    EXPECT_TRUE(first->isSelected());
    touchMove(Point(434, 512));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), second);
    touchUp(Point(434, 512));
    EXPECT_EQ(taps->tags, std::vector<int>{1002});
}

TEST_F(MenuTouchDownTest, OutsideTheBandAThumbnailReachedByAMoveIsNotShownSelected) {
    // The thumbnails now span y 192 to 278, across the band's lower limit of 225, so a finger can
    // leave the band and still be on a picture.
    placeMenuAt(235);
    touchDown(Point(424, 240));
    EXPECT_TRUE(first->isSelected());
    touchMove(Point(434, 220));
    // The menu follows the finger here and makes the second thumbnail its selected item, but the
    // picture keeps its normal look. The two states have to be checked separately.
    EXPECT_EQ(menu->getSelectedItem(), second);
    EXPECT_FALSE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    // Back within ten units, but below the band: still activated.
    touchMove(Point(430, 232));
    touchUp(Point(430, 232));
    EXPECT_EQ(taps->tags, std::vector<int>{1001});
    // Moving off every thumbnail leaves none selected, and the end picks none.
    taps->tags.clear();
    touchDown(Point(384, 240));
    // 290 is above the thumbnails' top edge at 278, so no picture is under the finger.
    touchMove(Point(384, 290));
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(first->isSelected());
    touchUp(Point(384, 290));
    EXPECT_TRUE(taps->tags.empty());
}

TEST_F(MenuTouchDownTest, ADisabledOrHiddenMenuRefusesTouchesAndTheTrayStillScrolls) {
    placeMenuAt(512);
    // Variant 0 disables the menu, 1 hides the menu and 2 hides the tray around it. The three
    // setters run on each pass, so the change made by the previous variant is undone.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        menu->setEnabled(variant != 0);
        menu->setVisible(variant != 1);
        tray->setVisible(variant != 2);
        touchDown(Point(380, 512));
        EXPECT_EQ(menu->getState(), Menu::State::Waiting);
        touchMove(Point(370, 512));
        // Holds for the hidden tray of variant 2 as well: it still follows the finger by 10 units.
        EXPECT_EQ(tray->getPositionX(), -10);
        touchUp(Point(380, 512));
        EXPECT_TRUE(taps->tags.empty());
        advanceSeconds(0.5);
    }
}

TEST_F(MenuTouchDownTest, ACancelledTouchUnselectsAndActivatesNothing) {
    placeMenuAt(512);
    touchDown(Point(380, 512));
    // Cancelled at the very point of the touch, where a lift would have activated the first
    // thumbnail.
    touchCancel(Point(380, 512));
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_TRUE(taps->tags.empty());
}

TEST_F(MenuTouchDownTest, AMenuOfThumbnailsFromAListEndingWithNothing) {
    MenuItemImage* a = MenuItemImage::create("menu_Setting.png", "", nullptr, nullptr);
    MenuItemImage* b = MenuItemImage::create("menu_Setting.png", "", nullptr, nullptr);
    // The argument list has no count, so the closing nullptr is what ends it; two children show
    // that it is not taken as an item.
    MenuTouchDown* list = MenuTouchDown::create(a, b, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getChildrenCount(), 2u);
}

}  // namespace
