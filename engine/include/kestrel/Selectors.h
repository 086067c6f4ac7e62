#pragma once

#include <climits>

#include "kestrel/Ref.h"

namespace kestrel {

// A timer's repeat count that never runs out.
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Node;

// Callbacks are (target, member function) pairs. A member function of a class
// derived from Ref is stored as one of Ref and only ever called on a target of
// that class.
using TimerSelector = void (Ref::*)(float dt);
using MenuSelector = void (Ref::*)(Ref* sender);
using CallSelector = void (Ref::*)();
using CallNodeSelector = void (Ref::*)(Node* node);

template <class T>
constexpr TimerSelector timerSelector(void (T::*member)(float)) {
    return static_cast<TimerSelector>(member);
}
template <class T>
constexpr MenuSelector menuSelector(void (T::*member)(Ref*)) {
    return static_cast<MenuSelector>(member);
}
template <class T>
constexpr CallSelector callSelector(void (T::*member)()) {
    return static_cast<CallSelector>(member);
}
template <class T>
constexpr CallNodeSelector callNodeSelector(void (T::*member)(Node*)) {
    return static_cast<CallNodeSelector>(member);
}

}  // namespace kestrel
