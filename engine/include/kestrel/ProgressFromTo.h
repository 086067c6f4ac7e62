#pragma once

#include "kestrel/Action.h"

namespace kestrel {

// Runs a progress timer's percentage from one value to another, landing
// exactly on the second. On any other node it does nothing (logged once per
// start).
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    std::string describe() const override;

    float getFrom() const { return from_; }
    float getTo() const { return to_; }

  protected:
    ProgressFromTo() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    float from_ = 0;
    float to_ = 100;
};

}  // namespace kestrel
