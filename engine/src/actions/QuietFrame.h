#pragma once

#include <type_traits>

#include "kestrel/Action.h"
#include "kestrel/Repeat.h"
#include "kestrel/Sequence.h"

namespace kestrel {

// A quiet frame is one in which nothing inside an action starts, completes or
// stops: each container only counts the time and the timed action running at
// the bottom shows its new progress. Nearly every frame of a running action
// is quiet, so the tick takes those here, in one place, instead of through a
// virtual step at every level. A frame that reaches a boundary, and any action
// of a kind not known here, takes the full step.
//
// The changes made are exactly those of the full steps, in the same order, so
// nothing can tell which way a frame was taken.
struct QuietFrame {
    using Kind = Action::Kind;

    // For the create functions of timed actions that keep the interval's own
    // step; the check makes sure the class does not have a step of its own.
    template <class T>
    static T* markPlainInterval(T* action) {
        static_assert(std::is_same<decltype(&T::step), float (ActionInterval::*)(float)>::value,
                      "a plain interval steps with the interval's own step");
        action->kind_ = Kind::PlainInterval;
        return action;
    }
    static void mark(Sequence* sequence) { sequence->kind_ = Kind::Sequence; }
    static void mark(Repeat* repeat) { repeat->kind_ = Kind::Repeat; }
    static void mark(RepeatForever* repeat) { repeat->kind_ = Kind::RepeatForever; }

    // Takes the next dt seconds of the action when they are quiet for it and
    // tells whether it did; otherwise nothing has changed.
    static bool take(Action& action, float dt) {
        // The containers on the way down that count time: they count before
        // the timed action at the bottom shows its progress, as in the full
        // steps. Two cover the usual nests; deeper ones take the full step.
        ActionInterval* outer = nullptr;
        ActionInterval* inner = nullptr;
        Action* at = &action;
        // Down through the containers to the timed action at the bottom.
        while (at->kind_ != Kind::PlainInterval) {
            if (at->kind_ == Kind::Sequence) {
                auto& sequence = static_cast<Sequence&>(*at);
                if (sequence.done_ || !sequence.stepActive_ || !sequence.current_ || inner)
                    return false;
                (outer ? inner : outer) = &sequence;
                at = sequence.current_;
            } else if (at->kind_ == Kind::RepeatForever) {
                auto& repeat = static_cast<RepeatForever&>(*at);
                if (!repeat.innerActive_) return false;
                at = repeat.inner_.get();
            } else if (at->kind_ == Kind::Repeat) {
                auto& repeat = static_cast<Repeat&>(*at);
                if (repeat.done_ || repeat.count_ >= repeat.times_ || !repeat.innerActive_ || inner)
                    return false;
                (outer ? inner : outer) = &repeat;
                at = repeat.inner_.get();
            } else {
                return false;
            }
        }
        auto& timed = static_cast<ActionInterval&>(*at);
        // The sum and the comparison of the interval's own step.
        const double elapsed = timed.elapsed_ + dt;
        if (timed.done_ || elapsed >= timed.duration_ - ActionInterval::kTimeTolerance)
            return false;
        if (outer) outer->elapsed_ += dt;
        if (inner) inner->elapsed_ += dt;
        timed.elapsed_ = elapsed;
        timed.update(static_cast<float>(elapsed * timed.perSecond_));
        return true;
    }
};

}  // namespace kestrel
