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
    auto* menu = new MenuTouchDown();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MenuTouchDown::insideBand(float y) {
    const float height = Director::shared().getWinSize().height;
    return y > height * 225 / 1024 && y < height * 935 / 1024;
}

bool MenuTouchDown::touchBegan(Touch* touch) {
    touchDown_ = touch->getLocation();
    if (!insideBand(touchDown_.y)) return false;
    return Menu::touchBegan(touch);
}

void MenuTouchDown::touchMoved(Touch* touch) {
    if (state_ != State::Tracking) return;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_.get()) return;
    RefPtr<MenuItem> old = selectedItem_;
    selectedItem_ = item;
    if (old) old->unselected();
    if (item && insideBand(touch->getLocation().y)) item->selected();
}

void MenuTouchDown::touchEnded(Touch* touch) {
    if (state_ != State::Tracking) return;
    // Back to waiting before the callback, which may do anything at all.
    state_ = State::Waiting;
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = RefPtr<MenuItem>();
    if (!item) return;
    item->unselected();
    const Point location = touch->getLocation();
    const Point d = location - touchDown_;
    const bool stayed = std::fabs(d.x) <= kTapTolerance && std::fabs(d.y) <= kTapTolerance;
    const bool onScreen = location.y > 0 && location.y < Director::shared().getWinSize().height;
    if (stayed && onScreen && item->getParent() == this) item->activate();
}

void MenuTouchDown::touchCancelled(Touch* touch) { Menu::touchCancelled(touch); }
