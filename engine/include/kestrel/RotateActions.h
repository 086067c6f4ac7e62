#pragma once

#include "kestrel/Action.h"

namespace kestrel {

// Turns the node to an angle (degrees, clockwise) along the short way: the
// start angle is taken modulo 360 (keeping its sign), and the difference to
// the target is brought into -180..180 by one correction of 360. So a target
// of 720 from 0 makes one full turn and 1080 two.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    std::string describe() const override;

  protected:
    RotateTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float angle_ = 0;
    float start_ = 0;
    float delta_ = 0;
};

// Turns the node by an angle from where it starts.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    std::string describe() const override;

  protected:
    RotateBy() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    float angle_ = 0;
    float start_ = 0;
};

}  // namespace kestrel
