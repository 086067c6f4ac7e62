/*
 * Lets time pass on the inherited interval timing; with nothing to undo, its reverse is an equal
 * delay.
 */
#include "kestrel/DelayTime.h"

namespace kestrel {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(&DelayTime::initWithDuration, duration);
}

DelayTime* DelayTime::clone() const { return create(duration_); }

DelayTime* DelayTime::reverse() const { return create(duration_); }

std::string DelayTime::describe() const { return "DelayTime"; }

}  // namespace kestrel
