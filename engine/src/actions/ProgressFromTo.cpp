/*
 * Moves a progress timer's percentage between two values fixed at creation. The target's type is
 * checked on each update, so a node of another kind is left alone, with a log line at each start.
 */
#include "kestrel/ProgressFromTo.h"

#include "Lerp.h"
#include "kestrel/Log.h"
#include "kestrel/ProgressTimer.h"

namespace kestrel {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>([=](ProgressFromTo& action) {
        action.from_ = fromPercentage;
        action.to_ = toPercentage;
        return action.initWithDuration(duration);
    });
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast also gives null for a null target, so the message must choose its text before
    // calling describe.
    if (!dynamic_cast<ProgressTimer*>(target))
        KLOG("ProgressFromTo runs on %s, which is not a progress timer; it does nothing",
             target ? target->describe().c_str() : "nothing");
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
        timer->setPercentage(lerp(from_, to_, t));
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

// Both ends are known beforehand, so swapping them is enough.
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

std::string ProgressFromTo::describe() const { return "ProgressFromTo"; }

}  // namespace kestrel
