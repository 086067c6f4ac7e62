/*
 * Shows a container node through a window of fixed size and lets one touch at a time drag it up
 * and down. Children and the content size are handed on to the container, while the node's own
 * size stays the view size. A drag lives in tracking_, trackedTouch_ and lastTouchY_: touchBegan
 * fills them, touchMoved follows them, and an ended touch, a new container, unregistering or
 * leaving the scene clears tracking_.
 */
#include "kestrel/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "kestrel/Canvas.h"
#include "kestrel/Log.h"
#include "kestrel/Touch.h"

namespace kestrel {

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize) { return create(viewSize, nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // Runs after Layer::init, whose request for a size is ignored while there is no container.
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The view's own size: its box, its pivot and its touch rectangle.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    // The layer's own initialisation asks for the window size before there
    // is a container; the view size decides the view's own size.
    if (container_) container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : viewSize_;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) return;
    if (container->getParent()) {
        KLOG("ScrollView: a container that already has a parent is not taken");
        return;
    }
    // Keeps the former container alive until it has been removed from the layer, although
    // container_ already points to the new one.
    RefPtr<Node> old = container_;
    container_ = container;
    // A drag begun on the former container must not move the new one.
    tracking_ = false;
    if (old) Layer::removeChild(old.get(), true);
    container->setPosition(Point());
    // The base version is called because the override would add the container to itself,
    // container_ being set by now.
    Layer::addChild(container, 0, container->getTag());
}

// The offset is taken as given, without clamping; a later drag that scrolls brings it back into
// range.
void ScrollView::setContentOffset(const Point& offset) {
    if (container_) container_->setPosition(offset);
}

Point ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Point();
}

float ScrollView::maxContainerOffsetY() const { return 0; }

// A view 300 high over content 500 high gives -200, so offsets run from -200 to 0. Content 200
// high gives 0, and the range shrinks to a single point. The result is never above 0, as
// std::clamp needs a lower bound no greater than the upper one.
float ScrollView::minContainerOffsetY() const {
    if (!container_) return 0;
    const float contentHeight = container_->getContentSize().height * container_->getScaleY();
    return std::min(0.0f, viewSize_.height - contentHeight);
}

float ScrollView::clampedOffsetY(float y) const {
    return std::clamp(y, minContainerOffsetY(), maxContainerOffsetY());
}

void ScrollView::addChild(Node* child, int z, int tag) {
    if (container_)
        container_->addChild(child, z, tag);
    else
        Layer::addChild(child, z, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Only direct children of the container go through it; anything else, the container included,
    // is left to the layer.
    if (child && container_ && child->getParent() == container_.get())
        container_->removeChild(child, cleanup);
    else
        Layer::removeChild(child, cleanup);
}

// --- touches ---

void ScrollView::registerWithTouchDispatcher() {
    TouchDispatcher::shared().addTargetedDelegate(this, kTouchPriority, false);
}

void ScrollView::unregisterWithTouchDispatcher() {
    // If tracking_ stayed set, touchBegan would refuse every later touch.
    tracking_ = false;
    TouchDispatcher::shared().removeTargetedDelegate(this);
}

bool ScrollView::touchBegan(Touch* touch) {
    // A view switched off during the event still has its registration until
    // the event ends; it must not claim.
    if (!touch || !isRunning() || !isTouchEnabled() || !isVisibleWithAncestors()) return false;
    if (tracking_ || !container_) return false;
    const Point p = convertTouchToNodeSpace(*touch);
    if (!Rect(Point(), viewSize_).containsPoint(p)) return false;
    tracking_ = true;
    trackedTouch_ = touch->getID();
    // Measured in the view's own space rather than the container's, so scrolling the container
    // does not shift the reference.
    lastTouchY_ = p.y;
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!touch || !tracking_ || touch->getID() != trackedTouch_ || !container_) return;
    const Point p = convertTouchToNodeSpace(*touch);
    // Left before lastTouchY_ changes, so the next finite position is measured from the last good
    // one.
    if (!std::isfinite(p.y)) return;
    const float dy = p.y - lastTouchY_;
    // Updated even when the content cannot follow, so a finger that turns back moves it at once:
    // from offset -10, a move of 30 stops at 0, and a following move of -5 gives -5.
    lastTouchY_ = p.y;
    // Content no taller than the view does not scroll at all.
    if (minContainerOffsetY() >= maxContainerOffsetY() || dy == 0) return;
    const Point offset = container_->getPosition();
    container_->setPosition(Point(offset.x, clampedOffsetY(offset.y + dy)));
}

void ScrollView::touchEnded(Touch* touch) {
    if (touch && tracking_ && touch->getID() == trackedTouch_) tracking_ = false;
}

void ScrollView::touchCancelled(Touch* touch) { touchEnded(touch); }

void ScrollView::onExit() {
    tracking_ = false;
    Layer::onExit();
}

// --- drawing ---

void ScrollView::beginClipping(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    canvas.pushClip(nodeToCanvas.applyToRect(Rect(Point(), viewSize_)));
}

void ScrollView::endClipping(Canvas& canvas) { canvas.popClip(); }

}  // namespace kestrel
