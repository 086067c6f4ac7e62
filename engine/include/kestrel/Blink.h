#pragma once

#include "kestrel/Action.h"

namespace kestrel {

// Blinks the node `times` times (hidden for the first half of each blink,
// shown for the second), then gives it back the visibility it had at the
// start, also when stopped early.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;
    std::string describe() const override;

  protected:
    Blink() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    unsigned times_ = 1;
    bool wasVisible_ = true;
};

}  // namespace kestrel
