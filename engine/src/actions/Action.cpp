/*
 * Supplies the life cycle that actions share: startWithTarget() binds a node and clears the done
 * flag, step() spends time and returns what it did not use, and stop() lets go of the node.
 * Interval actions turn elapsed time into a 0 to 1 progress for update(), while instant ones call
 * update(1) once.
 */
#include "kestrel/Action.h"

#include <algorithm>

#include "kestrel/Log.h"

namespace kestrel {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
    ++run_;
}

void Action::stop() { target_ = nullptr; }

float Action::step(float dt) { return 0; }

void Action::update(float t) {}

Action* Action::clone() const {
    KLOG("%s cannot be copied", describe().c_str());
    return nullptr;
}

Action* Action::reverse() const {
    KLOG("%s cannot be reversed", describe().c_str());
    return nullptr;
}

std::string Action::describe() const { return "Action"; }

FiniteTimeAction* FiniteTimeAction::clone() const {
    // The base logs and returns null, which the cast passes on, so a class without its own copy
    // yields null.
    return static_cast<FiniteTimeAction*>(Action::clone());
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    return static_cast<FiniteTimeAction*>(Action::reverse());
}

bool ActionInterval::initWithDuration(float duration) {
    // Written as a negation so that NaN is caught as well.
    if (!(duration >= 0)) {
        KLOG("An action's duration must not be negative (%f); it takes none", duration);
        duration = 0;
    }
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    perSecond_ = duration_ > 0 ? 1.0 / duration_ : 0;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeTolerance) {
        // With a duration of 1, 0.9 elapsed and a dt of 0.25, 0.15 is handed back as unused.
        const double rest = std::max(0.0, elapsed_ - duration_);
        elapsed_ = duration_;
        done_ = true;
        // The last update is exactly 1, whatever the frame steps added up to.
        update(1);
        return static_cast<float>(rest);
    }
    update(static_cast<float>(elapsed_ * perSecond_));
    return 0;
}

ActionInterval* ActionInterval::clone() const {
    return static_cast<ActionInterval*>(Action::clone());
}

ActionInterval* ActionInterval::reverse() const {
    return static_cast<ActionInterval*>(Action::reverse());
}

void ActionInstant::startWithTarget(Node* target) { Action::startWithTarget(target); }

float ActionInstant::step(float dt) {
    if (done_) return dt;
    done_ = true;
    update(1);
    // An instant uses no time, so the whole step is handed back.
    return dt;
}

ActionInstant* ActionInstant::clone() const { return static_cast<ActionInstant*>(Action::clone()); }

ActionInstant* ActionInstant::reverse() const {
    return static_cast<ActionInstant*>(Action::reverse());
}

}  // namespace kestrel
