/*
 * Fills time without overriding update or step: the inherited interval clock alone decides when it
 * completes, at once for duration 0.
 */
#pragma once

#include "kestrel/Action.h"

namespace kestrel {

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    std::string describe() const override;

  protected:
    DelayTime() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace kestrel
