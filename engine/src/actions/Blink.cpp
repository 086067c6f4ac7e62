/*
 * Toggles a node's visibility over an interval and puts back the visibility it had at the start,
 * both when it completes and when it is stopped early.
 */
#include "kestrel/Blink.h"

#include <cmath>

#include "kestrel/Node.h"

namespace kestrel {

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>([=](Blink& action) {
        action.times_ = times;
        return action.initWithDuration(duration);
    });
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || times_ == 0) return;
    if (t >= 1) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink is hidden first, then visible: with two blinks, t = 0.3 gives phase 0.6, so
    // visible.
    const float phase = std::fmod(t * float(times_), 1.0f);
    target_->setVisible(phase >= 0.5f);
}

void Blink::stop() {
    // Must come before the base stop, which clears target_.
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }

Blink* Blink::reverse() const { return clone(); }

std::string Blink::describe() const { return "Blink"; }

}  // namespace kestrel
