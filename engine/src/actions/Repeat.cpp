/*
 * Runs an inner action again and again on one target, a set number of times or without end. Both
 * classes start the inner action, step it, stop it once it is done and pass the time it left over
 * to the next repetition. innerActive_ is set just before the inner start and cleared just before
 * the inner stop, which keeps the two paired. A call into the inner action may end or restart the
 * repeat itself, so step checks the run number after each start, step and stop before it touches
 * any state.
 */
#include "kestrel/Repeat.h"

#include "kestrel/Log.h"

namespace kestrel {
namespace {
// Shorter than this, a repetition counts as taking no time at all.
constexpr float kNoLength = 1e-5f;
}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        KLOG("A repeat needs an action to repeat");
        return nullptr;
    }
    return createAutoreleased<Repeat>([=](Repeat& repeat) {
        repeat.inner_ = action;
        repeat.times_ = times;
        // The length is fixed here from the inner action's present duration: 0.5 s repeated 4
        // times gives 2 s.
        return repeat.initWithDuration(action->getDuration() * float(times));
    });
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    innerActive_ = false;
    // With no repetitions the inner action is not started, and the first step finishes at once and
    // hands back all of dt.
    if (times_ == 0) return;
    innerActive_ = true;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerActive_) {
        // Cleared before the call, so a stop that comes back in from inner_->stop() does not stop
        // the inner action twice.
        innerActive_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

float Repeat::step(float dt) {
    if (done_) return dt;
    const unsigned run = currentRun();
    elapsed_ += dt;
    float remaining = dt;
    while (count_ < times_) {
        if (!innerActive_) {
            innerActive_ = true;
            inner_->startWithTarget(target_);
            if (!stillRunning(run)) return 0;
            // A whole frame spent: the next repetition waits for the next one.
            if (remaining <= 0 && inner_->getDuration() >= kNoLength) return 0;
        }
        // An inner action of 0.5 s that is given 0.7 s leaves 0.2 s, and the next repetition gets
        // that in the same frame.
        remaining = inner_->step(remaining);
        if (!stillRunning(run)) return 0;
        if (!inner_->isDone()) return 0;
        innerActive_ = false;
        inner_->stop();
        if (!stillRunning(run)) return 0;
        ++count_;
    }
    done_ = true;
    // elapsed_ took in the whole dt above, including the part handed back now, so it is set to the
    // exact length.
    elapsed_ = duration_;
    return remaining;
}

void Repeat::update(float t) {
    const double wanted = double(t) * duration_;
    // Turns progress into a time step: with a length of 2 s, t = 0.75 and 1 s elapsed, it steps
    // 0.5 s. Progress that lies behind elapsed_ is ignored, as steps only go forward.
    if (!done_ && wanted >= elapsed_) step(static_cast<float>(wanted - elapsed_));
}

Repeat* Repeat::clone() const {
    // An inner action that gives no copy makes the whole clone null; reverse follows the same
    // rule.
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy, times_) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

std::string Repeat::describe() const { return "Repeat"; }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        KLOG("A repeat needs an action to repeat");
        return nullptr;
    }
    return createAutoreleased<RepeatForever>([=](RepeatForever& repeat) {
        repeat.inner_ = action;
        return true;
    });
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerActive_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerActive_) {
        innerActive_ = false;
        inner_->stop();
    }
    Action::stop();
}

// Every way out returns 0, because an endless repeat leaves no time for whatever follows it.
float RepeatForever::step(float dt) {
    const unsigned run = currentRun();
    float remaining = dt;
    for (;;) {
        if (!innerActive_) {
            innerActive_ = true;
            inner_->startWithTarget(target_);
            if (!stillRunning(run)) return 0;
            // Without a length, once per frame; otherwise on with the time
            // the last repetition left over.
            if (remaining <= 0 || inner_->getDuration() < kNoLength) return 0;
        }
        remaining = inner_->step(remaining);
        if (!stillRunning(run)) return 0;
        if (!inner_->isDone()) return 0;
        innerActive_ = false;
        inner_->stop();
        if (!stillRunning(run)) return 0;
    }
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

std::string RepeatForever::describe() const { return "RepeatForever"; }

}  // namespace kestrel
