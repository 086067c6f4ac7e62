#pragma once

#include <string>

#include "kestrel/Ref.h"

namespace kestrel {

class Node;

// Something a node does over time. The action manager runs it: the start
// hook at once, then one step per tick, then the stop hook when it is done or
// stopped early. One action object runs on one node at a time; after its stop
// hook it may be run again.
//
// A subclass may override any of the hooks below and add virtual functions of
// its own. Overrides of startWithTarget and stop must call the base version.
class Action : public Ref {
  public:
    ~Action() override;

    // The start hook: remembers the target and captures the start values.
    virtual void startWithTarget(Node* target);
    // The stop hook. It runs once for every start: on completion, when a
    // sequence moves on, on stop-all and when the node is destroyed.
    virtual void stop();
    // Advances by dt seconds and returns the part of dt that was not needed,
    // which is 0 unless the action completed during this step.
    virtual float step(float dt);
    // Shows the state at progress t (0 at the start, 1 at the end; an eased
    // progress may leave 0..1 on the way).
    virtual void update(float t);
    // Set once a finite action has completed; an endless one never is.
    bool isDone() const { return done_; }
    // Not started, autoreleased copies; nothing where an action cannot give one.
    virtual Action* clone() const;
    virtual Action* reverse() const;
    // The kind, for dumps and tests ("MoveTo", "Sequence", ...).
    virtual std::string describe() const;

    // The node it runs on; nothing when it is not running.
    Node* getTarget() const { return target_; }
    bool isRunning() const { return target_ != nullptr; }

  protected:
    Action() = default;
    // Containers step inner actions whose call-backs may stop (or stop and
    // run again) the container itself; they compare this before going on.
    unsigned currentRun() const { return run_; }
    bool stillRunning(unsigned run) const { return target_ != nullptr && run_ == run; }

    Node* target_ = nullptr;
    bool done_ = false;

  private:
    unsigned run_ = 0;
};

// An action with a known length (0 for an instant one).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

  protected:
    FiniteTimeAction() = default;

    float duration_ = 0;
};

// The base of every timed action: it turns elapsed time into progress and
// calls update(t) on each step, with exactly 1 on its last. A duration of 0
// completes at the first step.
class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;

    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    ActionInterval() = default;
    // Completion is judged with this tolerance so that a whole number of
    // frames always ends an action of that length on its last frame, whatever
    // rounding the sum of frame times picked up.
    static constexpr double kTimeTolerance = 1e-5;

    double elapsed_ = 0;

  private:
    double perSecond_ = 0;  // 1 / duration, taken at the start
};

// An action that completes at its first step, having called update(1). It
// leaves the whole step time to whatever follows it.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;

  protected:
    ActionInstant() = default;
};

}  // namespace kestrel
