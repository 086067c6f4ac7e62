#pragma once

#include <cstddef>
#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Menu.h"

// The menu of the thumbnails inside a scrolling tray or list. It leaves every
// touch to the tray under it as well, takes touches only in a horizontal band
// of the screen, and activates a thumbnail only when the finger is lifted
// within 10 units of where it went down, so a drag of the tray picks nothing.
class MenuTouchDown : public kestrel::Menu {
  public:
    // Null items are skipped, so a list may end with nullptr.
    template <class... More>
    static MenuTouchDown* create(kestrel::MenuItem* first, More... more) {
        return createWithItems({first, asMenuItem(more)...});
    }
    static MenuTouchDown* createWithItems(const std::vector<kestrel::MenuItem*>& items);

    bool touchBegan(kestrel::Touch* touch) override;
    void touchMoved(kestrel::Touch* touch) override;
    void touchEnded(kestrel::Touch* touch) override;

    kestrel::Point getTouchDownPoint() const { return touchDown_; }

  protected:
    MenuTouchDown() = default;
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);
    int touchPriority() const override { return 0; }
    bool swallowsTouches() const override { return false; }

  private:
    static kestrel::MenuItem* asMenuItem(kestrel::MenuItem* item) { return item; }
    static kestrel::MenuItem* asMenuItem(std::nullptr_t) { return nullptr; }
    // Strictly between 225 and 935 of the 1024-unit height.
    static bool insideBand(float y);

    kestrel::Point touchDown_;
};
