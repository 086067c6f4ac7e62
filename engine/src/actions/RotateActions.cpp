#include "kestrel/RotateActions.h"

#include <cmath>

#include "Autoreleased.h"
#include "kestrel/Node.h"

namespace kestrel {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->angle_ = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = angle_ - start_;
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
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->angle_ = degrees;
    return autoreleased(action);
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
