#pragma once

#include "kestrel/Node.h"
#include "kestrel/TouchDispatcher.h"

namespace kestrel {

// A node that can take touches and the back key. Its content is the window;
// it is placed by its lower-left corner and scales and rotates about its
// anchor, (0.5, 0.5) unless set.
class Layer : public Node, public TouchDelegate {
  public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // The touch flag governs the registration made by registerWithTouchDispatcher
    // (a standard delegate unless a subclass says otherwise): made while the
    // layer is on the stage, removed when the flag goes off. Setting the flag to
    // the value it has does nothing, and it never removes a registration the
    // class made itself.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // While on, backKeyPressed() runs when the back key is pressed and the
    // layer is in the running scene.
    virtual void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    virtual void backKeyPressed() {}

    void onEnter() override;
    void onExit() override;

  protected:
    Layer();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    // The registration the touch flag governs, and its removal.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

  private:
    bool touchEnabled_ = false;
    bool touchRegistered_ = false;
    bool backKeyEnabled_ = false;
};

}  // namespace kestrel
