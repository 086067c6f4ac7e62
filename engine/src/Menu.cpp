/*
 * Lets one finger at a time choose among child items. touchBegan takes a touch that lands on a
 * usable item and moves the state from Waiting to Tracking, touchMoved shifts the selection, and
 * touchEnded activates the item still selected. Every way out of Tracking returns the state to
 * Waiting and unselects the item, or no later touch would be accepted. The align methods lay the
 * children out in a column or row centred on the menu's origin.
 */
#include "kestrel/Menu.h"

#include <cmath>

#include "kestrel/Array.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/MenuItem.h"
#include "kestrel/Touch.h"

namespace kestrel {

Menu::Menu() {
    // Placed by its origin: items at (0, 0) show at the menu's position.
    setPositionIsCorner(false);
    setIgnoresAnchor(true);
}

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithItems({item}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(&Menu::initWithItems, items);
}

Menu* Menu::createWithArray(const Array* items) { return createWithItems(itemsOf(items, "Menu")); }

std::vector<MenuItem*> Menu::itemsOf(const Array* items, const char* owner) {
    std::vector<MenuItem*> list;
    if (items)
        for (Ref* object : *items) {
            if (auto* item = dynamic_cast<MenuItem*>(object))
                list.push_back(item);
            else
                KLOG("%s: an object of the array is not a menu item; skipped", owner);
        }
    return list;
}

bool Menu::init() { return initWithItems({}); }

// Null items are skipped without using up a z order: {a, null, b} gives a 0 and b 1. The menu's
// origin goes to the middle of the window.
bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::shared().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    enabled_ = true;
    state_ = State::Waiting;
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    TouchDispatcher::shared().addTargetedDelegate(this, touchPriority(), swallowsTouches());
}

void Menu::unregisterWithTouchDispatcher() {
    TouchDispatcher::shared().removeTargetedDelegate(this);
    // The finger on an item is no longer heard: its end would never come, and
    // the menu would wait for it for good.
    if (state_ == State::Tracking) {
        state_ = State::Waiting;
        // Unselects the item without activating it.
        selectItem(nullptr);
    }
}

// Requiring Waiting turns away a second finger while the first is tracked.
bool Menu::acceptsTouches() const {
    return state_ == State::Waiting && enabled_ && isVisibleWithAncestors();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Where items overlap, the first match in child order wins.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // A singular transform gives no point at all, which no rectangle holds.
        if (item->rect().containsPoint(item->convertTouchToNodeSpace(*touch))) return item;
    }
    return nullptr;
}

// The same item again is a no-op, so a finger moving within an item does not repeat selected().
// The old item is held by a RefPtr so it outlives its unselected() call, and the field changes
// first so that a callback sees the new selection.
void Menu::selectItem(MenuItem* item, bool shown) {
    if (item == selectedItem_.get()) return;
    RefPtr<MenuItem> old = selectedItem_;
    selectedItem_ = item;
    if (old) old->unselected();
    if (item && shown) item->selected();
}

RefPtr<MenuItem> Menu::endTracking() {
    if (state_ != State::Tracking) return RefPtr<MenuItem>();
    // State and selection are reset before unselected() runs, so code called from it finds the
    // menu waiting. The returned RefPtr keeps the item alive for touchEnded.
    state_ = State::Waiting;
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = RefPtr<MenuItem>();
    if (item) item->unselected();
    return item;
}

bool Menu::touchBegan(Touch* touch) {
    if (!acceptsTouches()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    state_ = State::Tracking;
    selectItem(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (state_ != State::Tracking) return;
    // Sliding off all items selects none, and sliding back selects again, so a touch released
    // outside activates nothing.
    selectItem(itemForTouch(touch));
}

void Menu::touchEnded(Touch*) {
    RefPtr<MenuItem> item = endTracking();
    // unselected() may have taken the item out of the menu, in which case it is not activated.
    if (item && item->getParent() == this) item->activate();
}

void Menu::touchCancelled(Touch*) { endTracking(); }

void Menu::onExit() {
    // Needed here because Layer::onExit leaves the dispatcher without calling
    // unregisterWithTouchDispatcher.
    endTracking();
    Layer::onExit();
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    if (children.empty()) return;
    // Starting at minus one padding leaves gaps only between children. Heights 20 and 30 with
    // padding 5 give 55, so top starts at 27.5 and the centres land at 17.5 and -12.5. Hidden
    // children take up room too, and fabs keeps a flipped child's height positive.
    float total = -padding;
    for (Node* child : children)
        total += child->getContentSize().height * std::fabs(child->getScaleY()) + padding;
    float top = total / 2;
    for (Node* child : children) {
        const float h = child->getContentSize().height * std::fabs(child->getScaleY());
        child->setPosition(0, top - h / 2);
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    if (children.empty()) return;
    float total = -padding;
    for (Node* child : children)
        total += child->getContentSize().width * std::fabs(child->getScaleX()) + padding;
    // Runs left to right: widths 20 and 30 with padding 5 start at -27.5 and put the centres at
    // -17.5 and 12.5.
    float left = -total / 2;
    for (Node* child : children) {
        const float w = child->getContentSize().width * std::fabs(child->getScaleX());
        child->setPosition(left + w / 2, 0);
        left += w + padding;
    }
}

}  // namespace kestrel
