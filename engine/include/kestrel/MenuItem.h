#pragma once

#include "kestrel/Node.h"

namespace kestrel {

// A button of a menu: selected while a finger is on it, activated when the
// finger is lifted on it. Activation calls the target's selector with the item.
class MenuItem : public Node {
  public:
    static MenuItem* create(Ref* target, MenuSelector selector);
    virtual bool initWithTarget(Ref* target, MenuSelector selector);

    virtual void selected();
    virtual void unselected();
    // Calls the callback, if the item is enabled.
    virtual void activate();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setTarget(Ref* target, MenuSelector selector);
    // (0, 0, width, height) in the item's own space.
    Rect rect() const;

  protected:
    MenuItem();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    Ref* target_ = nullptr;
    MenuSelector selector_ = nullptr;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace kestrel
