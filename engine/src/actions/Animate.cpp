/*
 * Plays the frames of an Animation on a sprite by turning the interval's progress into a frame
 * index. The interval takes its length from the animation at creation, and each update sets the
 * frame for that moment, so frames may be skipped on long steps.
 */
#include "kestrel/Animate.h"

#include <algorithm>
#include <cmath>

#include "kestrel/Animation.h"
#include "kestrel/Log.h"
#include "kestrel/Sprite.h"

namespace kestrel {

Animate* Animate::create(Animation* animation) {
    if (!animation || animation->getFrameCount() == 0) {
        KLOG("A frame animation needs frames to show");
        return nullptr;
    }
    return createAutoreleased<Animate>([animation](Animate& animate) {
        animate.animation_ = animation;
        return animate.initWithDuration(animation->getDuration());
    });
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_)
        KLOG("A frame animation runs on a sprite; %s shows nothing", target->describe().c_str());
}

void Animate::update(float t) {
    // On a node that is not a sprite the action still runs its full time without showing anything.
    if (!sprite_ || !target_) return;
    const std::size_t count = animation_->getFrameCount();
    if (count == 0) return;
    // A hair over the frame's start counts as reaching it, so frame times
    // summed from frame steps do not show a frame one step late.
    const float position = std::max(0.0f, t) * float(count) + 1e-4f;
    // With four frames, t = 0.5 gives 2.0001 and so frame 2; t = 1 gives 4.0001, which is held to
    // the last frame, 3.
    const std::size_t index = std::min(count - 1, static_cast<std::size_t>(position));
    sprite_->setDisplayFrame(animation_->getFrame(index));
    shown_ = static_cast<int>(index);
}

Animate* Animate::clone() const { return create(animation_.get()); }

// Builds a new animation with the frames in opposite order, leaving the original untouched.
Animate* Animate::reverse() const {
    Animation* backwards = Animation::create();
    for (std::size_t i = animation_->getFrameCount(); i-- > 0;)
        backwards->addFrame(animation_->getFrame(i));
    backwards->setDelayPerFrame(animation_->getDelayPerFrame());
    return create(backwards);
}

std::string Animate::describe() const { return "Animate"; }

}  // namespace kestrel
