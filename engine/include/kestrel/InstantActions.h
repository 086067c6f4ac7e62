#pragma once

#include <functional>

#include "kestrel/Action.h"
#include "kestrel/Geometry.h"
#include "kestrel/Selectors.h"

namespace kestrel {

// Puts the node at a point, absolutely.
class Place : public ActionInstant {
  public:
    static Place* create(const Point& position);
    void update(float t) override;
    Place* clone() const override;
    Place* reverse() const override;
    std::string describe() const override;

  protected:
    Place() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Point position_;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    std::string describe() const override;

  protected:
    Show() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    std::string describe() const override;

  protected:
    Hide() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

// Calls a member function of a target, or a function. The target is not
// retained while the action waits (it is the node itself or one of its
// ancestors wherever the game uses it, and retaining those would keep them
// alive through their own actions); it is held only for the call itself, so
// a call that removes or destroys its own node is safe.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(Ref* target, CallSelector selector);
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call
    std::string describe() const override;

  protected:
    CallFunc() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Ref* callee_ = nullptr;
    CallSelector selector_ = nullptr;
    std::function<void()> function_;
};

// Like CallFunc, with the node the action runs on as the argument.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(Ref* target, CallNodeSelector selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;  // the same call
    std::string describe() const override;

  protected:
    CallFuncN() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Ref* callee_ = nullptr;
    CallNodeSelector selector_ = nullptr;
    std::function<void(Node*)> function_;
};

}  // namespace kestrel
