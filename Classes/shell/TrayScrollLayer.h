#pragma once

#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

namespace kestrel {
class Array;
}

// A row of pages side by side, one page width apart, that the player drags
// sideways inside a touch rectangle of the parent. A swipe of more than a
// sixth of the page width turns one page; a shorter one springs back. It
// slides in from the left when made and keeps Which_Page on the page shown.
class TrayScrollLayer : public kestrel::Layer {
  public:
    // The pages become children in array order; the page width is the window
    // width less the margin. The rectangle is in the parent's space.
    static TrayScrollLayer* create(const std::vector<kestrel::Node*>& pages, int margin,
                                   const kestrel::Rect& touchRect);
    // The same from an engine array; objects that are not nodes are skipped.
    static TrayScrollLayer* create(const kestrel::Array* pages, int margin,
                                   const kestrel::Rect& touchRect);
    bool init(const std::vector<kestrel::Node*>& pages, int margin, const kestrel::Rect& touchRect);

    // With off true the drag of the touch under way is ignored, and its end
    // only clears the lock.
    void SetTouchOff(bool off);

    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();
    void Page_CHeck(float dt);

    int getCurrentPage() const { return page_; }
    int getPageWidth() const { return pageWidth_; }
    int getPageCount() const { return pageCount_; }
    bool isDragEnabled() const { return enabled_; }
    const kestrel::Rect& getTouchRect() const { return touchRect_; }

    void onEnter() override;
    void onExit() override;
    bool touchBegan(kestrel::Touch* touch) override;
    void touchMoved(kestrel::Touch* touch) override;
    void touchEnded(kestrel::Touch* touch) override;
    void touchCancelled(kestrel::Touch* touch) override;

  protected:
    TrayScrollLayer() = default;
    // The tray's own registration lives from entering the stage to leaving
    // it; the touch flag only mirrors the lock and must not add a second one.
    void registerWithTouchDispatcher() override {}
    void unregisterWithTouchDispatcher() override {}

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    using Layer::init;
    kestrel::Point touchInParent(const kestrel::Touch& touch) const;
    // Every page move goes through here, so the newest move alone decides
    // where the tray comes to rest.
    void slideTo(int page);

    int page_ = 1;
    int pageWidth_ = 0;
    bool enabled_ = true;
    int dragStartX_ = 0;
    int pageCount_ = 0;
    kestrel::Rect touchRect_;
};
