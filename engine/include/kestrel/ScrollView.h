#pragma once

#include "kestrel/Layer.h"

namespace kestrel {

// A window onto a taller container that the player drags up and down.
//
// The view occupies (0, 0, view width, view height) of its own space; like
// every layer it is placed by its lower-left corner, so its bounding box is
// its position and view size, whatever the container holds. The container
// sits inside at its position (the content offset), its lower-left corner
// there; children added to the view go into the container. Drawing is
// clipped to the view's rectangle.
//
// Touches: a targeted delegate at priority 0 that never swallows, so menus
// inside still see their taps (a swallowing menu, served first, keeps the
// touches it takes). It claims a touch that begins inside the view's
// rectangle while the view and every ancestor are visible; a hidden view
// claims nothing and does not scroll. The touch flag is on from creation.
// While a claimed finger moves, the container follows it vertically, its y
// kept between (view height - content height) and 0 when the content is
// taller than the view, and at 0 otherwise.
class ScrollView : public Layer {
  public:
    static constexpr int kTouchPriority = 0;
    // Views scroll up and down only.
    enum class Direction { Vertical };

    // With an empty container of the view's size.
    static ScrollView* create(const Size& viewSize);
    // With the given container (an empty one when it is nothing).
    static ScrollView* create(const Size& viewSize, Node* container);
    virtual bool initWithViewSize(const Size& viewSize, Node* container);

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }

    // The content size is the container's; the view's own size is its view
    // size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    Node* getContainer() const { return container_.get(); }
    // Replaces the container; the old one (and what was added to it) leaves.
    void setContainer(Node* container);

    // The container's position. Set as given, even outside the drag limits.
    void setContentOffset(const Point& offset);
    Point getContentOffset() const;
    // The drag limits of the container's y.
    float minContainerOffsetY() const;
    float maxContainerOffsetY() const;

    bool isDragging() const { return tracking_; }

    // Into the container.
    using Layer::addChild;
    void addChild(Node* child, int z, int tag) override;
    // Children of the container are taken from there.
    void removeChild(Node* child, bool cleanup = true) override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onExit() override;
    void beginClipping(Canvas& canvas, const AffineTransform& nodeToCanvas) override;
    void endClipping(Canvas& canvas) override;

  protected:
    ScrollView();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    void registerWithTouchDispatcher() override;
    void unregisterWithTouchDispatcher() override;

  private:
    float clampedOffsetY(float y) const;

    Direction direction_ = Direction::Vertical;
    Size viewSize_;
    RefPtr<Node> container_;
    bool tracking_ = false;
    int trackedTouch_ = 0;
    float lastTouchY_ = 0;  // in the view's own space
};

}  // namespace kestrel
