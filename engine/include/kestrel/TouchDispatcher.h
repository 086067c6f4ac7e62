#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "kestrel/Touch.h"

namespace kestrel {

struct EngineHooks;

// Receives touches. Targeted delegates see one touch at a time and claim it by
// returning true from touchBegan; standard delegates see the set of touches no
// swallowing claimer took.
class TouchDelegate {
  public:
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}

    virtual void touchesBegan(const TouchSet& touches) {}
    virtual void touchesMoved(const TouchSet& touches) {}
    virtual void touchesEnded(const TouchSet& touches) {}
    virtual void touchesCancelled(const TouchSet& touches) {}

  protected:
    TouchDelegate() = default;
    virtual ~TouchDelegate();
};

// Targeted delegates first, lower priority first and equal priorities in the
// order they registered; then standard delegates in registration order. A
// touch's moved, ended and cancelled go only to those that had its began (a
// targeted delegate only if it claimed it). Registrations made or removed
// while an event is dispatched count from the next event.
class TouchDispatcher {
  public:
    static TouchDispatcher& shared();

    // Registering a delegate that is registered already in the same way
    // changes nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate);
    void removeTargetedDelegate(TouchDelegate* delegate);
    void removeStandardDelegate(TouchDelegate* delegate);
    void removeDelegate(TouchDelegate* delegate);  // both kinds
    // For a delegate being destroyed: never called again, even within the
    // event under way.
    void forgetDelegate(TouchDelegate* delegate);

    // Touches of one event, already converted to design units.
    void dispatch(TouchPhase phase, const std::vector<Touch>& touches);
    // Touches that have begun and not yet ended.
    std::size_t activeTouchCount() const;
    // Drops a touch under way without telling anyone.
    void forgetTouch(int id);

    // A registration as the testing library describes it.
    struct Registration {
        TouchDelegate* delegate;
        bool targeted;
        int priority;
        bool swallows;
    };

    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  private:
    friend struct EngineHooks;
    TouchDispatcher();
    ~TouchDispatcher();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel
