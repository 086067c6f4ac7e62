#pragma once

#include "kestrel/Action.h"
#include "kestrel/Ref.h"

namespace kestrel {

// Runs its inner action `times` times. Each repetition starts the inner
// action again, so its start values are captured again; time left over by one
// repetition goes on to the next. Repetitions of zero length all complete as
// the repeat is reached.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    std::string describe() const override;

    FiniteTimeAction* innerAction() const { return inner_.get(); }

  protected:
    Repeat() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
    bool innerActive_ = false;
};

// Runs its inner action again and again, until stopped. An inner action of
// (next to) no length, such as a single call-back, runs once per frame.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    std::string describe() const override;

    FiniteTimeAction* innerAction() const { return inner_.get(); }

  protected:
    RepeatForever() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    RefPtr<FiniteTimeAction> inner_;
    bool innerActive_ = false;
};

}  // namespace kestrel
