#pragma once

#include <vector>

#include "kestrel/Action.h"
#include "kestrel/Ref.h"

namespace kestrel {

// Runs its steps one after the other. A step starts when it is reached (its
// start hook runs then) and stops when the sequence moves on; time left over
// in a frame by a finishing step goes on to the next, so zero-length steps
// complete as they are reached. Empty (null) steps are skipped, so a list may
// end with nullptr.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    // Driven by progress (inside an ease), the steps only go forward.
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;
    std::string describe() const override;

    const std::vector<RefPtr<FiniteTimeAction>>& steps() const { return steps_; }

  protected:
    Sequence() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::size_t index_ = 0;
    FiniteTimeAction* current_ = nullptr;  // steps_[index_], while there is one
    bool stepActive_ = false;
};

// Runs its parts side by side; it lasts as long as its longest part. Each part
// stops as it completes.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;
    std::string describe() const override;

    const std::vector<RefPtr<FiniteTimeAction>>& parts() const { return parts_; }

  protected:
    Spawn() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> active_;
};

}  // namespace kestrel
