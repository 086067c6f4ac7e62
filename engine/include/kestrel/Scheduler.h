#pragma once

#include <climits>
#include <cstddef>
#include <memory>
#include <vector>

#include "kestrel/Selectors.h"

namespace kestrel {

class Node;
class Ref;
struct EngineHooks;

// Per-frame updates and timers on the virtual clock. A timer is identified by
// its (target, selector) pair. Due times are counted from the moment of
// scheduling on the target's own clock, which only runs while the target is
// not paused, so periodic timers keep their phase over any length of time.
class Scheduler {
  public:
    static Scheduler& shared();

    // First call after `delay` when it is positive, else after `interval`;
    // then every `interval`, `repeat` more times. A timer fires at most once
    // per tick, and one made during a tick starts counting at the next.
    // Scheduling a pair that exists already only changes its interval.
    void schedule(Ref* target, TimerSelector selector, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(Ref* target, TimerSelector selector);
    bool isScheduled(const Ref* target, TimerSelector selector) const;
    // Seconds on the target's clock until the timer's next call (0: the next
    // tick that runs the target); negative when it is not scheduled.
    double timeUntilCall(const Ref* target, TimerSelector selector) const;
    // Timers and the per-frame update of the target. Safe inside any callback;
    // nothing of the target fires later in the same tick.
    void unscheduleAllForTarget(Ref* target);

    // update(dt) of the node on every tick, before any timer.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Marks the start of a tick: whatever exists now takes part in it.
    void beginTick();
    // Per-frame updates in scheduling order, then due timers in scheduling order.
    void update(float dt);

    // A timer as the testing library describes it.
    struct TimerInfo {
        Ref* target;
        TimerSelector selector;
        float interval;
        // Seconds on the target's clock until the next call (0: the next tick
        // that runs the target).
        double dueIn;
        unsigned callsLeft;  // kRepeatForever for a repeating timer
        bool paused;
    };

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

  private:
    friend struct EngineHooks;
    Scheduler();
    ~Scheduler();
    struct Impl;
    void setTargetPaused(Ref* target, bool paused);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel
