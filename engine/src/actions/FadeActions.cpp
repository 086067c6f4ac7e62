/*
 * Moves a node's opacity from a start value to an end value over an interval. FadeTo does the work
 * and asks startOpacity() where to begin; FadeIn and FadeOut answer with a fixed value and set
 * only the end.
 */
#include "kestrel/FadeActions.h"

#include <algorithm>
#include <cmath>

#include "Lerp.h"
#include "kestrel/Node.h"

namespace kestrel {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>([=](FadeTo& action) {
        action.end_ = opacity;
        return action.initWithDuration(duration);
    });
}

float FadeTo::startOpacity(const Node& target) const { return target.getOpacity(); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a plain FadeTo continues from the opacity the node has at that
    // moment.
    start_ = startOpacity(*target);
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = std::round(lerp(start_, end_, t));
    // Progress from an overshooting ease can carry the value outside 0 to 255, where the cast
    // would be undefined. Halfway from 0 to 255 is 127.5, rounded to 128.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

FadeTo* FadeTo::clone() const { return create(duration_, static_cast<uint8_t>(end_)); }

std::string FadeTo::describe() const { return "FadeTo"; }

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>([=](FadeIn& action) {
        action.end_ = 255;
        return action.initWithDuration(duration);
    });
}

// The node's own opacity is ignored: a half-visible node jumps to 0 at the first updates and fades
// in from there.
float FadeIn::startOpacity(const Node&) const { return 0; }

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

std::string FadeIn::describe() const { return "FadeIn"; }

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>([=](FadeOut& action) {
        action.end_ = 0;
        return action.initWithDuration(duration);
    });
}

float FadeOut::startOpacity(const Node&) const { return 255; }

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

std::string FadeOut::describe() const { return "FadeOut"; }

}  // namespace kestrel
