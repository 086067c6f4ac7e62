#include "kestrel/ScaleTo.h"

#include "Autoreleased.h"
#include "kestrel/Node.h"

namespace kestrel {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

std::string ScaleTo::describe() const { return "ScaleTo"; }

}  // namespace kestrel
