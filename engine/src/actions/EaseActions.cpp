/*
 * Wraps an interval action and bends its progress: the ease keeps the time itself, passes each t
 * through its curve and hands the result to the inner action's update(). The inner action is
 * started and stopped along with the ease but never stepped here. Copies and reversals are built
 * around a copy or reversal of the inner action and give null if it has none.
 */
#include "kestrel/EaseActions.h"

#include <cmath>

#include "kestrel/Log.h"

namespace kestrel {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        KLOG("An ease needs an action to ease");
        return false;
    }
    inner_ = action;
    // The ease takes over the inner duration, so only the pace within that time changes.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Started by hand, since the inner action needs its target and start values before the first
    // update().
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Goes first, while the ease still has its target, and is skipped if the inner action has
    // already stopped.
    if (inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

// Elastic and back curves leave the 0 to 1 range on the way, so inner actions must cope with such
// values.
void ActionEase::update(float t) { inner_->update(ease(t)); }

EaseElastic* EaseElastic::create(ActionInterval* action, float period) {
    EaseElastic* ease = createAutoreleased<EaseElastic>(&EaseElastic::initWithAction, action);
    // initWithAction() takes no period, so it is set once creation has succeeded.
    if (ease) ease->period_ = period;
    return ease;
}

EaseElastic* EaseElastic::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

EaseElastic* EaseElastic::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back, period_) : nullptr;
}

std::string EaseElastic::describe() const { return "EaseElastic"; }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    EaseElasticOut* ease =
        createAutoreleased<EaseElasticOut>(&EaseElasticOut::initWithAction, action);
    if (ease) ease->period_ = period;
    return ease;
}

float EaseElasticOut::ease(float t) const {
    // The ends are pinned because the decaying sine has not quite died out: with a period of 0.3
    // the formula gives about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of shift starts the sine at -1, so the curve leaves from 0.
    const float shift = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * kTwoPi / period_) + 1;
}

EaseElasticOut* EaseElasticOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

// Playing backwards swaps the curve as well as the inner action: the "in" curve at t equals 1
// minus the "out" curve at 1 - t, so the motion is retraced.
EaseElastic* EaseElasticOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseElasticIn::create(back, period_) : nullptr;
}

std::string EaseElasticOut::describe() const { return "EaseElasticOut"; }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    EaseElasticIn* ease = createAutoreleased<EaseElasticIn>(&EaseElasticIn::initWithAction, action);
    if (ease) ease->period_ = period;
    return ease;
}

float EaseElasticIn::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float shift = period_ / 4;
    const float u = t - 1;
    // Swings grow towards the end, as the power rises from 2^-10 to 1 while u goes from -1 to 0.
    return -std::pow(2.0f, 10 * u) * std::sin((u - shift) * kTwoPi / period_);
}

EaseElasticIn* EaseElasticIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

EaseElastic* EaseElasticIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseElasticOut::create(back, period_) : nullptr;
}

std::string EaseElasticIn::describe() const { return "EaseElasticIn"; }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(&EaseBackOut::initWithAction, action);
}

float EaseBackOut::ease(float t) const {
    // Exactly 1 at t == 1: u is 0 there.
    const float u = t - 1;
    // At t == 0, u is -1 and the terms cancel to 0. In between the value passes 1 and then settles
    // back.
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

EaseBackOut* EaseBackOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseBackIn::create(back) : nullptr;
}

std::string EaseBackOut::describe() const { return "EaseBackOut"; }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(&EaseBackIn::initWithAction, action);
}

float EaseBackIn::ease(float t) const {
    // Returned outright, so that rounding in the formula cannot leave the end slightly off 1.
    if (t >= 1) return 1;
    // Negative while t is below kOvershoot / (kOvershoot + 1), which first pulls the motion back
    // behind its start.
    return t * t * ((EaseBackOut::kOvershoot + 1) * t - EaseBackOut::kOvershoot);
}

EaseBackIn* EaseBackIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseBackOut::create(back) : nullptr;
}

std::string EaseBackIn::describe() const { return "EaseBackIn"; }

EaseBounce* EaseBounce::create(ActionInterval* action) {
    return createAutoreleased<EaseBounce>(&EaseBounce::initWithAction, action);
}

EaseBounce* EaseBounce::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

// Wraps the reversed inner action in the same kind of ease; no counterpart class is swapped in.
EaseBounce* EaseBounce::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

std::string EaseBounce::describe() const { return "EaseBounce"; }

}  // namespace kestrel
