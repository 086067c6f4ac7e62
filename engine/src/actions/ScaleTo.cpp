/*
 * Scales a node from the factors it has at the start to fixed end factors, with x and y handled
 * separately. The start factors are read in startWithTarget, so a clone begins from whatever its
 * own node has then.
 */
#include "kestrel/ScaleTo.h"

#include "Lerp.h"
#include "kestrel/Node.h"

namespace kestrel {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>([=](ScaleTo& action) {
        action.endX_ = scaleX;
        action.endY_ = scaleY;
        return action.initWithDuration(duration);
    });
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// At t == 1 lerp returns the end factors themselves, so the last write is exact.
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

std::string ScaleTo::describe() const { return "ScaleTo"; }

}  // namespace kestrel
