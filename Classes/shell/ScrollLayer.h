#pragma once

#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"
#include "kestrel/Ref.h"

namespace kestrel {
class Array;
class MenuItem;
}  // namespace kestrel

class ZULScrollingMenuNew;

// The chooser's carousel: its items stand half a window width apart, one in
// the middle at full size and its neighbours peeking in, shrunk, at the edges.
// A drag of more than a sixth of the window width turns one page, a shorter
// one springs back. Pages count from 1.
class ScrollLayer : public kestrel::Layer {
  public:
    enum TouchState { kTouchOff = 0, kDragging = 1, kReady = 2 };

    // items: menu items in page order (other objects are skipped); touchRect:
    // where, in the parent's space, a touch-down may start a drag.
    static ScrollLayer* create(const kestrel::Array* items, const kestrel::Rect& touchRect);
    bool init(const kestrel::Array* items, const kestrel::Rect& touchRect);

    // At once, on the next frame; the page is not checked against the items.
    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();
    // The re-snap that follows every drag.
    void touchOnOff(float dt);
    // Drags are possible from here on.
    void setTouchON(float dt);
    // Which_Page from where the layer rests.
    void CHage_Tag();

    void update(float dt) override;

    int getCurrentPage() const { return page_; }
    int getPageWidth() const { return pageWidth_; }
    int getTouchState() const { return touchState_; }
    int getDragStartX() const { return dragStartX_; }
    int getItemCount() const { return static_cast<int>(items_.size()); }
    kestrel::MenuItem* getItem(int index) const;
    const kestrel::Rect& getTouchRect() const { return touchRect_; }
    ZULScrollingMenuNew* getMenu() const { return menu_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(kestrel::Touch* touch) override;
    void touchMoved(kestrel::Touch* touch) override;
    void touchEnded(kestrel::Touch* touch) override;
    void touchCancelled(kestrel::Touch* touch) override;

  protected:
    ScrollLayer() = default;
    // The carousel registers itself while it is on the stage; the touch flag
    // must not add a second, standard registration.
    void registerWithTouchDispatcher() override {}
    void unregisterWithTouchDispatcher() override {}

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    using Layer::init;
    kestrel::Point touchInParent(const kestrel::Touch& touch) const;
    float restX(int page) const;
    void checkPageAfter(float delay);

    int page_ = 1;
    int pageWidth_ = 0;
    int halfPage_ = 0;
    int touchState_ = kTouchOff;
    int dragStartX_ = 0;
    // As many as the chooser gives; the items are the menu's children too.
    std::vector<kestrel::RefPtr<kestrel::MenuItem>> items_;
    kestrel::Rect touchRect_;
    ZULScrollingMenuNew* menu_ = nullptr;
};
