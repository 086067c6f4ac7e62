/*
 * Tells a tap on a thumbnail from a drag by comparing where the finger lands with where it lifts.
 * touchBegan stores the landing point and touchEnded measures against it.
 */
#include "shell/MenuTouchDown.h"

#include <cmath>

#include "kestrel/Director.h"
#include "kestrel/MenuItem.h"
#include "kestrel/Touch.h"

using namespace kestrel;

namespace {
// How far the finger may travel on each axis and still tap.
constexpr float kTapTolerance = 10;
}  // namespace

MenuTouchDown* MenuTouchDown::createWithItems(const std::vector<MenuItem*>& items) {
    return createAutoreleased<MenuTouchDown>(&MenuTouchDown::initWithItems, items);
}

bool MenuTouchDown::insideBand(float y) {
    const float height = Director::shared().getWinSize().height;
    // The band scales with the window: at a height of 2048 it runs from 450 to 1870, both ends
    // excluded.
    return y > height * 225 / 1024 && y < height * 935 / 1024;
}

bool MenuTouchDown::touchBegan(Touch* touch) {
    touchDown_ = touch->getLocation();
    if (!insideBand(touchDown_.y)) return false;
    return Menu::touchBegan(touch);
}

void MenuTouchDown::touchMoved(Touch* touch) {
    if (state_ != State::Tracking) return;
    // Outside the band the thumbnail under the finger is taken but not shown.
    selectItem(itemForTouch(touch), insideBand(touch->getLocation().y));
}

void MenuTouchDown::touchEnded(Touch* touch) {
    // The RefPtr keeps the item alive through activate, even if its callback removes it.
    RefPtr<MenuItem> item = endTracking();
    if (!item) return;
    const Point location = touch->getLocation();
    const Point d = location - touchDown_;
    // Each axis counts alone: a move of (10, 10) is still a tap, (11, 0) is not.
    const bool stayed = std::fabs(d.x) <= kTapTolerance && std::fabs(d.y) <= kTapTolerance;
    const bool onScreen = location.y > 0 && location.y < Director::shared().getWinSize().height;
    if (stayed && onScreen && item->getParent() == this) item->activate();
}
