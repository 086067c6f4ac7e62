/*
 * Combines actions into one: Sequence plays them one after another, Spawn all at once. Both start
 * their children, step them with frame time and stop each one when it is done, then return the
 * time left over so that a following action can use it in the same frame. stepActive_ and active_
 * mark children that were started and not yet stopped. A child's call may end or restart the
 * container, so the loops check the run number before they go on.
 */
#include "kestrel/Sequence.h"

#include <algorithm>

#include "kestrel/DelayTime.h"

namespace kestrel {
namespace {

// Copies (or reverses) every element; nothing when one of them cannot be.
template <class Make>
bool transformAll(const std::vector<RefPtr<FiniteTimeAction>>& from,
                  std::vector<FiniteTimeAction*>& to, Make make) {
    for (const auto& action : from) {
        FiniteTimeAction* made = make(*action);
        // The elements made so far stay in `to`, so the callers must drop the list when this
        // fails.
        if (!made) return false;
        to.push_back(made);
    }
    return true;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    return createAutoreleased<Sequence>([&](Sequence& sequence) {
        float duration = 0;
        for (FiniteTimeAction* step : steps) {
            // Null entries are left out and add nothing to the duration.
            if (!step) continue;
            sequence.steps_.emplace_back(step);
            duration += step->getDuration();
        }
        return sequence.initWithDuration(duration);
    });
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    stepActive_ = false;
    // An empty sequence has no current step, so its first step call finishes it and returns all of
    // dt.
    current_ = steps_.empty() ? nullptr : steps_[0].get();
    if (!current_) return;
    stepActive_ = true;
    current_->startWithTarget(target);
}

void Sequence::stop() {
    if (stepActive_) {
        // Cleared first, so that a stop coming back in from the child does not stop it a second
        // time.
        stepActive_ = false;
        if (current_) current_->stop();
    }
    ActionInterval::stop();
}

float Sequence::step(float dt) {
    if (done_) return dt;
    const unsigned run = currentRun();
    elapsed_ += dt;
    float remaining = dt;
    while (current_) {
        FiniteTimeAction* current = current_;
        if (!stepActive_) {
            stepActive_ = true;
            current->startWithTarget(target_);
            if (!stillRunning(run)) return 0;
        }
        // With steps of 0.3 s and 0.5 s, a frame of 0.4 s ends the first, which leaves 0.1 s; the
        // loop then starts the second and steps it by that 0.1 s.
        remaining = current->step(remaining);
        if (!stillRunning(run)) return 0;
        if (!current->isDone()) return 0;
        stepActive_ = false;
        current->stop();
        if (!stillRunning(run)) return 0;
        ++index_;
        current_ = index_ < steps_.size() ? steps_[index_].get() : nullptr;
    }
    done_ = true;
    // Drops the unused part of dt that was added above, so the clock ends at the exact length.
    elapsed_ = duration_;
    return remaining;
}

void Sequence::update(float t) {
    const double wanted = double(t) * duration_;
    // With a length of 4 s, t = 0.5 and 1.5 s elapsed, this steps 0.5 s. Equal times still take a
    // step of 0 s, which gives steps without a length their turn; earlier times are ignored.
    if (!done_ && wanted >= elapsed_) step(static_cast<float>(wanted - elapsed_));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!transformAll(steps_, copies, [](const FiniteTimeAction& a) { return a.clone(); }))
        return nullptr;
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!transformAll(steps_, reversed, [](const FiniteTimeAction& a) { return a.reverse(); }))
        return nullptr;
    // Reversing each step is not enough, the order has to turn round as well: A, B becomes B
    // reversed, then A reversed.
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

std::string Sequence::describe() const { return "Sequence"; }

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    return createAutoreleased<Spawn>([&](Spawn& spawn) {
        float duration = 0;
        for (FiniteTimeAction* part : parts) {
            if (!part) continue;
            spawn.parts_.emplace_back(part);
            // The longest part sets the length: parts of 1 s and 3 s give 3 s.
            duration = std::max(duration, part->getDuration());
        }
        // One flag for each kept part, so the same index serves active_ and parts_.
        spawn.active_.assign(spawn.parts_.size(), false);
        return spawn.initWithDuration(duration);
    });
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned run = currentRun();
    std::fill(active_.begin(), active_.end(), false);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        active_[i] = true;
        parts_[i]->startWithTarget(target);
        // After a stop or restart from inside a part, active_ no longer belongs to this run, so
        // the remaining parts must not be started from here.
        if (!stillRunning(run)) return;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!active_[i]) continue;
        active_[i] = false;
        parts_[i]->stop();
    }
    ActionInterval::stop();
}

float Spawn::step(float dt) {
    if (done_) return dt;
    const unsigned run = currentRun();
    elapsed_ += dt;
    // What the longest part leaves over is what the spawn leaves over.
    float remaining = dt;
    bool running = false;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // Parts that finished in an earlier frame are passed over, so they neither run again nor
        // affect the time left over.
        if (!active_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        const float rest = part->step(dt);
        if (!stillRunning(run)) return 0;
        if (!part->isDone()) {
            running = true;
            continue;
        }
        active_[i] = false;
        part->stop();
        if (!stillRunning(run)) return 0;
        // If two parts end in this frame and leave 0.4 s and 0.1 s, the spawn leaves 0.1 s.
        remaining = std::min(remaining, rest);
    }
    // A part that is still running has used the whole frame. With no parts at all, the spawn
    // finishes here and returns all of dt.
    if (running) return 0;
    done_ = true;
    elapsed_ = duration_;
    return remaining;
}

void Spawn::update(float t) {
    const double wanted = double(t) * duration_;
    if (!done_ && wanted >= elapsed_) step(static_cast<float>(wanted - elapsed_));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!transformAll(parts_, copies, [](const FiniteTimeAction& a) { return a.clone(); }))
        return nullptr;
    return create(copies);
}

Spawn* Spawn::reverse() const {
    // Played backwards, the shorter parts end together with the longest one.
    const float length = duration_;
    std::vector<FiniteTimeAction*> reversed;
    // In a spawn of 3 s, a part of 1 s becomes a delay of 2 s followed by its reverse. A part as
    // long as the spawn needs no delay.
    if (!transformAll(parts_, reversed, [length](const FiniteTimeAction& a) -> FiniteTimeAction* {
            FiniteTimeAction* back = a.reverse();
            if (!back || a.getDuration() >= length) return back;
            return Sequence::create(DelayTime::create(length - a.getDuration()), back);
        }))
        return nullptr;
    return create(reversed);
}

std::string Spawn::describe() const { return "Spawn"; }

}  // namespace kestrel
