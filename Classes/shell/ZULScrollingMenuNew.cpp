#include "shell/ZULScrollingMenuNew.h"

#include "kestrel/Director.h"
#include "kestrel/MenuItem.h"
#include "kestrel/Touch.h"

using namespace kestrel;

namespace {
// How far, in design units, a finger that moved may end from where it started.
constexpr float kTapTolerance = 15;
}  // namespace

ZULScrollingMenuNew* ZULScrollingMenuNew::createWithArray(const Array* items) {
    return createAutoreleased<ZULScrollingMenuNew>(&ZULScrollingMenuNew::initWithItems,
                                                   itemsOf(items, "ZULScrollingMenuNew"));
}

bool ZULScrollingMenuNew::insideActivationRect(const Point& point, const Size& window) {
    return point.x > window.width * 175 / 1024 && point.x < window.width * 844 / 1024 &&
           point.y > window.height * 186 / 768 && point.y < window.height * 627 / 768;
}

bool ZULScrollingMenuNew::touchBegan(Touch* touch) {
    touchPoint_ = touch->getLocation();
    startX_ = touchPoint_.x;
    return Menu::touchBegan(touch);
}

void ZULScrollingMenuNew::touchMoved(Touch* touch) {
    touchPoint_ = touch->getLocation();
    lastMovedX_ = touchPoint_.x;
    Menu::touchMoved(touch);
}

bool ZULScrollingMenuNew::isNearTap() const {
    const float endX = endPoint_.x;
    // A touch that never moved compares with the last move of an earlier
    // touch; when that happens to equal its start, no rectangle applies.
    if (lastMovedX_ > startX_)
        return endX - startX_ < kTapTolerance && insideActivationRect(endPoint_, windowSize_);
    if (lastMovedX_ < startX_)
        return startX_ - endX < kTapTolerance && insideActivationRect(endPoint_, windowSize_);
    return true;
}

void ZULScrollingMenuNew::touchEnded(Touch* touch) {
    windowSize_ = Director::shared().getWinSize();
    endPoint_ = touch->getLocation();
    RefPtr<MenuItem> item = endTracking();
    if (item && isNearTap() && item->getParent() == this) item->activate();
}
