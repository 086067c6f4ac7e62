/*
 * Slides a layer of menu items sideways under the finger and settles it on a page. A touch-down
 * inside the touch area starts a drag, touchMoved shifts the layer, and touchEnded asks
 * pageTurnFor which move to run. touchState_ guards this path: it leaves kTouchOff shortly after
 * init and then changes between kReady and kDragging. The moves update page_ at once and book a
 * later CHage_Tag, which reads the layer's position into the shared Which_Page. While
 * isOpenMultiLanguage is not 0, touches neither start nor move a drag.
 */
#include "shell/ScrollLayer.h"

#include "kestrel/Array.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/DelayTime.h"
#include "kestrel/Director.h"
#include "kestrel/EaseActions.h"
#include "kestrel/InstantActions.h"
#include "kestrel/Log.h"
#include "kestrel/MenuItem.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Sequence.h"
#include "kestrel/Touch.h"
#include "kestrel/TouchDispatcher.h"
#include "shell/GameState.h"
#include "shell/PageTurn.h"
#include "shell/ZULScrollingMenuNew.h"

using namespace kestrel;

namespace {
constexpr int kTouchPriority = -150;
constexpr float kItemY = 25;
constexpr float kTurnSeconds = 0.3f;
constexpr float kCheckSeconds = 0.3f;
// On the spa page the page check waits longer.
constexpr float kSpaCheckSeconds = 2.0f;
// Longer than kTurnSeconds, so the re-snap comes after the turn's 0.3 s and does not cut its
// bounce short.
constexpr float kResnapSeconds = 0.4f;
constexpr float kTouchOnSeconds = 0.1f;
constexpr float kCentreScale = 0.9f;
constexpr float kSideScaleX = 0.45f;
constexpr float kSideScaleY = 0.6f;
}  // namespace

ScrollLayer* ScrollLayer::create(const Array* items, const Rect& touchRect) {
    return createAutoreleased<ScrollLayer>(items, touchRect);
}

bool ScrollLayer::init(const Array* items, const Rect& touchRect) {
    if (!Layer::init()) return false;
    page_ = 1;
    const Size window = Director::shared().getWinSize();
    pageWidth_ = static_cast<int>(window.width);
    halfPage_ = pageWidth_ / 2;
    touchRect_ = touchRect;

    Array* menuItems = Array::create();
    for (MenuItem* item : Menu::itemsOf(items, "ScrollLayer")) {
        // items_.size() is this item's index, because the item is added only afterwards: in a
        // window 768 wide the items stand at 0, 384, 768 and so on.
        item->setPosition(static_cast<float>(halfPage_ * static_cast<int>(items_.size())), kItemY);
        item->setAnchorPoint(Point(0.5f, 0.5f));
        items_.emplace_back(item);
        menuItems->addObject(item);
    }
    menu_ = ZULScrollingMenuNew::createWithArray(menuItems);
    if (!menu_) return false;
    addChild(menu_);
    scheduleUpdate();

    setPosition(getPositionX() - window.width * 1500 / 1024, getPositionY());
    // A remembered page in this range replaces the position set just above, so the carousel opens
    // where Which_Page points.
    if (Which_Page >= 1 && Which_Page <= 20) {
        page_ = Which_Page;
        setPosition(restX(page_), getPositionY());
    }
    // Until this fires, touchState_ is kTouchOff and touchBegan starts no drag.
    scheduleOnce(timerSelector(&ScrollLayer::setTouchON), kTouchOnSeconds);
    return true;
}

MenuItem* ScrollLayer::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

// Page 1 rests at 0 and each later page half a window further left: with a width of 768, page 3
// rests at -(3 - 1) * 384 = -768.
float ScrollLayer::restX(int page) const { return static_cast<float>(-(page - 1) * halfPage_); }

void ScrollLayer::onEnter() {
    Layer::onEnter();
    TouchDispatcher::shared().addTargetedDelegate(this, kTouchPriority, false);
}

void ScrollLayer::onExit() {
    TouchDispatcher::shared().removeTargetedDelegate(this);
    Layer::onExit();
}

void ScrollLayer::setTouchON(float) { touchState_ = kReady; }

void ScrollLayer::update(float) {
    // Only an item standing exactly in the middle shows at full size, so all
    // of them shrink while the carousel moves.
    for (const auto& item : items_) {
        // An item stands at its index times halfPage_ and its page rests at minus that, so the sum
        // is 0 there. Both are whole numbers, which is what lets the floats be compared exactly.
        if (getPositionX() + item->getPositionX() == 0)
            item->setScale(kCentreScale, kCentreScale);
        else
            item->setScale(kSideScaleX, kSideScaleY);
    }
}

// Touches are measured in the parent's space because this layer moves with the drag; in its own
// space the finger's position would shift along with it.
Point ScrollLayer::touchInParent(const Touch& touch) const {
    Node* parent = getParent();
    return parent ? parent->convertTouchToNodeSpace(touch) : touch.getLocation();
}

bool ScrollLayer::touchBegan(Touch* touch) {
    const Point point = touchInParent(*touch);
    if (isOpenMultiLanguage == 0 && touchRect_.containsPoint(point) && touchState_ == kReady) {
        touchState_ = kDragging;
        dragStartX_ = static_cast<int>(point.x);
    }
    // Claimed whatever happens, for the moves and the end; the menu still
    // gets the touch, as nothing is swallowed here.
    return true;
}

void ScrollLayer::touchMoved(Touch* touch) {
    if (isOpenMultiLanguage != 0 || touchState_ != kDragging) return;
    const Point point = touchInParent(*touch);
    // Worked out from the page's rest position and the whole drag so far, not added step by step,
    // so no error builds up between moves.
    setPosition(restX(page_) + (point.x - static_cast<float>(dragStartX_)), 0);
}

void ScrollLayer::touchEnded(Touch* touch) {
    if (isOpenMultiLanguage != 0) return;
    const Point point = touchInParent(*touch);
    if (touchState_ == kDragging) {
        const int d = static_cast<int>(point.x) - dragStartX_;
        const PageTurn turn = pageTurnFor(d, pageWidth_, page_, getItemCount());
        if (turn == PageTurn::Next)
            moveToNextPage();
        else if (turn == PageTurn::Previous)
            moveToPreviousPage();
        else
            moveToPage(page_);
        touchState_ = kReady;
        // Dropping a pending re-snap restarts the wait, so one left over from an earlier drag does
        // not land in the middle of this turn.
        unschedule(timerSelector(&ScrollLayer::touchOnOff));
        scheduleOnce(timerSelector(&ScrollLayer::touchOnOff), kResnapSeconds);
    }
    KLOG("POSX*%f,POSY*%f", point.x, point.y);
}

// A drag the system takes away goes back to its page, as a short one would.
void ScrollLayer::touchCancelled(Touch*) {
    if (isOpenMultiLanguage != 0 || touchState_ != kDragging) return;
    moveToPage(page_);
    touchState_ = kReady;
}

// Runs beside the move as a separate action. A turned page is checked twice: about 0.3 s after the
// drag, and again after the re-snap at 0.4 s has booked its own check.
void ScrollLayer::checkPageAfter(float delay) {
    runAction(Sequence::create(DelayTime::create(delay),
                               CallFunc::create(this, callSelector(&ScrollLayer::CHage_Tag))));
}

// Does not check that a next page exists; touchEnded calls it only when pageTurnFor has found
// page_ below the item count.
void ScrollLayer::moveToNextPage() {
    AudioEngine::shared().playEffect("play button.mp3", false);
    runAction(EaseBounce::create(MoveTo::create(kTurnSeconds, Point(restX(page_ + 1), 0))));
    // Changed before the animation ends, so a drag begun during the turn already starts from the
    // new page.
    page_ += 1;
    checkPageAfter(kCheckSeconds);
}

void ScrollLayer::moveToPreviousPage() {
    AudioEngine::shared().playEffect("play button.mp3", false);
    runAction(EaseBounce::create(MoveTo::create(kTurnSeconds, Point(restX(page_ - 1), 0))));
    page_ -= 1;
    checkPageAfter(kCheckSeconds);
}

void ScrollLayer::moveToPage(int page) {
    runAction(MoveTo::create(0, Point(restX(page), 0)));
    page_ = page;
    checkPageAfter(RunningPhase == 1 ? kSpaCheckSeconds : kCheckSeconds);
}

void ScrollLayer::touchOnOff(float) { moveToPage(page_); }

// Windows around the rest positions a wider carousel would have. Of this
// carousel's own rest positions (multiples of -384) only page 1 and page 5
// meet one; anywhere else Which_Page is left as it is.
void ScrollLayer::CHage_Tag() {
    const float x = getPositionX();
    if (x >= -20 && x <= 20)
        Which_Page = 1;
    else if (x >= -532 && x <= -492)
        Which_Page = 2;
    else if (x >= -1044 && x <= -1004)
        Which_Page = 3;
    else if (x >= -1556 && x <= -1516)
        Which_Page = 4;
    KLOG("Layer Position POSX*%f,POSY*%f", getPositionX(), getPositionY());
}
