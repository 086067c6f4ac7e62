#include "shell/TrayScrollLayer.h"

#include "kestrel/Array.h"
#include "kestrel/Director.h"
#include "kestrel/EaseActions.h"
#include "kestrel/Log.h"
#include "kestrel/MoveActions.h"
#include "kestrel/TouchDispatcher.h"
#include "shell/GameState.h"
#include "shell/PageTurn.h"

using namespace kestrel;

namespace {
constexpr float kSlideInSeconds = 1.5f;
constexpr float kPageMoveSeconds = 0.3f;
constexpr int kTouchPriority = 0;
}  // namespace

TrayScrollLayer* TrayScrollLayer::create(const std::vector<Node*>& pages, int margin,
                                         const Rect& touchRect) {
    return createAutoreleased<TrayScrollLayer>(pages, margin, touchRect);
}

TrayScrollLayer* TrayScrollLayer::create(const Array* pages, int margin, const Rect& touchRect) {
    std::vector<Node*> list;
    if (pages)
        for (Ref* object : *pages) {
            if (auto* node = dynamic_cast<Node*>(object))
                list.push_back(node);
            else
                KLOG("TrayScrollLayer: an object of the page array is not a node; skipped");
        }
    return create(list, margin, touchRect);
}

bool TrayScrollLayer::init(const std::vector<Node*>& pages, int margin, const Rect& touchRect) {
    if (!Layer::init()) return false;
    page_ = 1;
    s = Director::shared().getWinSize();
    touchRect_ = touchRect;
    pageWidth_ = static_cast<int>(s.width - static_cast<float>(margin));
    int index = 0;
    for (Node* page : pages) {
        if (!page) continue;
        page->setAnchorPoint(Point(0, 0));
        page->setPosition(static_cast<float>(index * pageWidth_), 0);
        addChild(page);
        ++index;
    }
    pageCount_ = index;
    enabled_ = true;
    setPosition(s.width * -4000 / 1024, 0);
    runAction(MoveTo::create(kSlideInSeconds, Point(0, 0)));
    return true;
}

void TrayScrollLayer::onEnter() {
    Layer::onEnter();
    schedule(timerSelector(&TrayScrollLayer::Page_CHeck));
    TouchDispatcher::shared().addTargetedDelegate(this, kTouchPriority, false);
}

void TrayScrollLayer::onExit() {
    TouchDispatcher::shared().removeTargetedDelegate(this);
    Layer::onExit();
}

void TrayScrollLayer::SetTouchOff(bool off) {
    enabled_ = !off;
    setTouchEnabled(!off);
}

Point TrayScrollLayer::touchInParent(const Touch& touch) const {
    Node* parent = getParent();
    return parent ? parent->convertTouchToNodeSpace(touch) : touch.getLocation();
}

bool TrayScrollLayer::touchBegan(Touch* touch) {
    dragStartX_ = static_cast<int>(touchInParent(*touch).x);
    return true;
}

void TrayScrollLayer::touchMoved(Touch* touch) {
    if (!enabled_) return;
    const Point point = touchInParent(*touch);
    if (!touchRect_.containsPoint(point)) return;
    setPosition(static_cast<float>(pageWidth_ * (1 - page_)) + (point.x - dragStartX_), 0);
}

void TrayScrollLayer::touchEnded(Touch* touch) {
    if (!enabled_) {
        enabled_ = true;
        return;
    }
    const Point point = touchInParent(*touch);
    if (touchRect_.containsPoint(point)) {
        const int d = static_cast<int>(point.x) - dragStartX_;
        const PageTurn turn = pageTurnFor(d, pageWidth_, page_, pageCount_);
        if (turn == PageTurn::Next)
            moveToNextPage();
        else if (turn == PageTurn::Previous)
            moveToPreviousPage();
        else
            moveToPage(page_);
    } else {
        moveToPage(page_);
    }
    enabled_ = true;
}

// A touch the system takes away ends like one lifted outside the rectangle:
// the tray goes back to its page and the lock is cleared.
void TrayScrollLayer::touchCancelled(Touch* touch) {
    if (enabled_) moveToPage(page_);
    enabled_ = true;
}

void TrayScrollLayer::slideTo(int page) {
    // Moves add up; a move still running (the slide-in, or a turn the finger
    // caught up with) would carry the tray past the page it is sent to.
    stopAllActions();
    runAction(EaseBackOut::create(
        MoveTo::create(kPageMoveSeconds, Point(static_cast<float>(pageWidth_ * (1 - page)), 0))));
    page_ = page;
    // The scenes act on the page Which_Page names, so it follows the tray
    // even when a turn comes before the slide-in has ended.
    Which_Page = page;
}

void TrayScrollLayer::moveToNextPage() { slideTo(page_ + 1); }

void TrayScrollLayer::moveToPreviousPage() { slideTo(page_ - 1); }

void TrayScrollLayer::moveToPage(int page) { slideTo(page); }

// Only the first page has a rest position the check can meet: the pages'
// other rest positions are multiples of the page width, and a finger
// dragging past any other fixed value would name a page that is not shown.
void TrayScrollLayer::Page_CHeck(float dt) {
    if (getPositionX() == 0) Which_Page = 1;
}
