/*
 * Moves a node along a path while keeping moves made by others. PositionAction notes the start
 * position, and each update asks the subclass's ownPosition for a point that depends on t and not
 * on earlier updates, then adds the drift seen so far. startWithTarget has to run before update,
 * because it sets the start and clears the drift of an earlier run.
 */
#include "kestrel/MoveActions.h"

#include <cmath>

#include "Lerp.h"
#include "kestrel/Log.h"
#include "kestrel/Node.h"

namespace kestrel {

void PositionAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    lastWritten_ = start_;
    drift_ = Point();
}

void PositionAction::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last write is kept on top of our own
    // path. Undisturbed, the difference is exactly 0 and the end is exact.
    const Point now = target_->getPosition();
    // If the last write was x = 10 and the node now stands at 13, 3 joins the drift and stays in
    // the later writes of this run.
    if (now != lastWritten_) drift_ = drift_ + (now - lastWritten_);
    const Point own = ownPosition(t);
    lastWritten_ = (drift_ == Point()) ? own : own + drift_;
    target_->setPosition(lastWritten_);
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createAutoreleased<MoveTo>([&](MoveTo& action) {
        action.end_ = position;
        return action.initWithDuration(duration);
    });
}

Point MoveTo::ownPosition(float t) const {
    return Point(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

std::string MoveTo::describe() const { return "MoveTo"; }

JumpBy* JumpBy::create(float duration, const Point& offset, float height, unsigned jumps) {
    if (jumps == 0) {
        KLOG("A jump needs at least one hop; it makes one");
        jumps = 1;
    }
    return createAutoreleased<JumpBy>([&](JumpBy& action) {
        action.offset_ = offset;
        action.height_ = height;
        action.jumps_ = jumps;
        return action.initWithDuration(duration);
    });
}

Point JumpBy::ownPosition(float t) const {
    if (t == 1) return start_ + offset_;
    const float phase = std::fmod(t * float(jumps_), 1.0f);
    // A parabola that is 0 at both ends of a hop and height_ in its middle. With 2 jumps, t = 0.25
    // gives phase 0.5 and a hop of height_ * 4 * 0.5 * 0.5 = height_.
    const float hop = height_ * 4 * phase * (1 - phase);
    return Point(start_.x + offset_.x * t, start_.y + offset_.y * t + hop);
}

JumpBy* JumpBy::clone() const { return create(duration_, offset_, height_, jumps_); }

// Only the offset is negated; the hops keep their height and direction on the way back.
JumpBy* JumpBy::reverse() const {
    return create(duration_, Point(-offset_.x, -offset_.y), height_, jumps_);
}

std::string JumpBy::describe() const { return "JumpBy"; }

}  // namespace kestrel
