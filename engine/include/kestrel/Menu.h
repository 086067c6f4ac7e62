#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "kestrel/Layer.h"

namespace kestrel {

class Array;
class MenuItem;

// A layer of menu items. It places itself at the window centre, its origin at
// its position whatever its anchor, and takes touches as a targeted,
// swallowing delegate at priority -128. Derived menus may change the
// registration and the handlers; the state, the selected item and the item
// lookup are theirs to use.
class Menu : public Layer {
  public:
    static constexpr int kDefaultPriority = -128;
    enum class State { Waiting, Tracking };

    static Menu* create();
    // Null items are skipped, so a list may end with nullptr.
    template <class... More>
    static Menu* create(MenuItem* first, More... more) {
        return createWithItems({first, asItem(more)...});
    }
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    static Menu* createWithArray(const Array* items);
    // The menu items of the array in order; any other object is skipped with
    // a log line that starts with `owner`.
    static std::vector<MenuItem*> itemsOf(const Array* items, const char* owner);

    bool init() override;
    virtual bool initWithItems(const std::vector<MenuItem*>& items);

    // Items are stacked in child order, the first on top, the stack centred
    // on the menu's origin; heights are taken at the items' current scale.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // A disabled menu refuses every touch.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onExit() override;

  protected:
    Menu();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    // The registration the touch flag makes: targeted, at touchPriority(),
    // swallowing when swallowsTouches() says so.
    void registerWithTouchDispatcher() override;
    void unregisterWithTouchDispatcher() override;
    virtual int touchPriority() const { return kDefaultPriority; }
    virtual bool swallowsTouches() const { return true; }

    // Whether began may start tracking: waiting, visible and enabled, with
    // every ancestor visible.
    virtual bool acceptsTouches() const;
    // The first child, in child order, that is a visible and enabled item
    // whose (0, 0, width, height) holds the touch in the item's own space.
    virtual MenuItem* itemForTouch(Touch* touch) const;
    // Unselects the old item and makes the new one the selected item (either
    // may be nothing), shown selected unless `shown` is false.
    void selectItem(MenuItem* item, bool shown = true);
    // The end of a tracked touch: the menu is waiting again before any
    // callback runs, as a callback may do anything at all, and the selected
    // item is unselected and handed over. Nothing when no touch was tracked
    // or it ended on no item.
    RefPtr<MenuItem> endTracking();

    State state_ = State::Waiting;
    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;

  private:
    static MenuItem* asItem(MenuItem* item) { return item; }
    static MenuItem* asItem(std::nullptr_t) { return nullptr; }
};

}  // namespace kestrel
