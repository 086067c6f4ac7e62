#pragma once

#include <cstddef>

#include "kestrel/Action.h"
#include "kestrel/Ref.h"

namespace kestrel {

class Animation;
class Sprite;

// Plays a frame animation on a sprite: each frame is a whole picture and sets
// the sprite's content size to its own. The first frame shows at the first
// step and the last one stays. Stopped early, the sprite keeps the frame it
// shows; run again, it starts over from the first frame.
class Animate : public ActionInterval {
  public:
    // Nothing without an animation with frames. The length is the frames'
    // count times their delay, as the animation has them now.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;  // the frames backwards
    std::string describe() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // The frame shown last; -1 before the first step.
    int currentFrameIndex() const { return shown_; }

  protected:
    Animate() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace kestrel
