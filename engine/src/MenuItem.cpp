/*
 * Stores a target and a member function and calls that function, with the item itself as argument,
 * when the item is activated. Selection is only recorded here, while a disabled item ignores
 * activation.
 */
#include "kestrel/MenuItem.h"

namespace kestrel {

MenuItem::MenuItem() { setAnchorPoint(Point(0.5f, 0.5f)); }

MenuItem* MenuItem::create(Ref* target, MenuSelector selector) {
    return createAutoreleased<MenuItem>(&MenuItem::initWithTarget, target, selector);
}

bool MenuItem::initWithTarget(Ref* target, MenuSelector selector) {
    if (!Node::init()) return false;
    setTarget(target, selector);
    return true;
}

void MenuItem::setTarget(Ref* target, MenuSelector selector) {
    target_ = target;
    selector_ = selector;
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !target_ || !selector_) return;
    // The callback may take the item, its menu or the whole scene away.
    RefPtr<MenuItem> keepItem(this);
    // The target is held as well, since a callback that tears down its own scene could release it
    // in mid-call.
    RefPtr<Ref> keepTarget(target_);
    (target_->*selector_)(this);
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const { return Rect(Point(), getContentSize()); }

}  // namespace kestrel
