#pragma once

#include "kestrel/Geometry.h"
#include "kestrel/Menu.h"

namespace kestrel {
class Array;
}

// The menu of the chooser's carousel. It selects as every menu does, but it
// activates an item only for a near-tap, judged by where the finger went down,
// where it last moved and where it was lifted, so that a swipe of the carousel
// never opens a mini-game.
class ZULScrollingMenuNew : public kestrel::Menu {
  public:
    // Objects of the array that are not menu items are skipped with a log line.
    static ZULScrollingMenuNew* createWithArray(const kestrel::Array* items);

    bool touchBegan(kestrel::Touch* touch) override;
    void touchMoved(kestrel::Touch* touch) override;
    void touchEnded(kestrel::Touch* touch) override;

    // Where a finger that moved may be lifted and still tap: strictly inside
    // x 175/1024 to 844/1024 of the window width and y 186/768 to 627/768 of
    // its height.
    static bool insideActivationRect(const kestrel::Point& point, const kestrel::Size& window);

    float getStartX() const { return startX_; }
    float getLastMovedX() const { return lastMovedX_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }
    kestrel::Point getEndPoint() const { return endPoint_; }

  protected:
    ZULScrollingMenuNew() = default;
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

  private:
    // Whether the touch that ends at the end point is a near-tap.
    bool isNearTap() const;

    float startX_ = 0;
    // Kept from one touch to the next, as only moves write it.
    float lastMovedX_ = 0;
    kestrel::Point touchPoint_;
    kestrel::Point endPoint_;
    kestrel::Size windowSize_;
};
