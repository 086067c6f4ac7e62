/*
 * Turns a node over time, in degrees. RotateTo heads for a given angle and works out its turn from
 * the node's rotation at the start, while RotateBy turns by a fixed amount. Both write the
 * rotation from the stored start, so a rotation set by others in between is overwritten.
 */
#include "kestrel/RotateActions.h"

#include <cmath>

#include "Lerp.h"
#include "kestrel/Node.h"

namespace kestrel {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>([=](RotateTo& action) {
        action.angle_ = degrees;
        return action.initWithDuration(duration);
    });
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign and drops whole turns: a node at 725 starts from 5, one at -370 from
    // -10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = angle_ - start_;
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward a little
    // and ends at 370.
    if (delta_ > 180) {
        delta_ -= 360;
    } else if (delta_ < -180) {
        delta_ += 360;
    }
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, start_ + delta_, t));
}

RotateTo* RotateTo::clone() const { return create(duration_, angle_); }

std::string RotateTo::describe() const { return "RotateTo"; }

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>([=](RotateBy& action) {
        action.angle_ = degrees;
        return action.initWithDuration(duration);
    });
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, start_ + angle_, t));
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

std::string RotateBy::describe() const { return "RotateBy"; }

}  // namespace kestrel
