#include "kestrel/DelayTime.h"

#include "Autoreleased.h"

namespace kestrel {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

DelayTime* DelayTime::clone() const { return create(duration_); }

DelayTime* DelayTime::reverse() const { return create(duration_); }

std::string DelayTime::describe() const { return "DelayTime"; }

}  // namespace kestrel
