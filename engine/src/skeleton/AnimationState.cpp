#include "skeleton/AnimationState.h"

#include <algorithm>

#include "skeleton/Skeleton.h"

namespace kestrel::skeleton {
namespace {

// Frames of 1/60 s summed up land a hair short of round times; such a hair
// must not hold an entry back a whole frame.
constexpr double kSlack = 1e-6;

}  // namespace

void AnimationState::setAnimation(int track, const Animation& animation, bool loop) {
    Track& t = tracks_[track];
    t.queue.clear();
    t.hasCurrent = true;
    t.current = TrackEntry{&animation, loop, 0, 0, 0};
}

void AnimationState::addAnimation(int track, const Animation& animation, bool loop, float delay) {
    Track& t = tracks_[track];
    if (!t.hasCurrent) {
        t.hasCurrent = true;
        t.current = TrackEntry{&animation, loop, 0, 0, 0};
        return;
    }
    TrackEntry entry{&animation, loop, std::max(0.0f, delay), 0, 0};
    // Behind the current entry the wait counts from now if it has already
    // played its length; behind another queued entry, from that one's start.
    if (t.queue.empty()) entry.queuedAt = t.current.time;
    t.queue.push_back(entry);
}

void AnimationState::clearTrack(int track) { tracks_.erase(track); }

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::update(double dt) {
    if (!(dt > 0)) return;
    for (auto& [index, t] : tracks_) {
        if (!t.hasCurrent) continue;
        t.current.time += dt;
        while (!t.queue.empty()) {
            const TrackEntry& next = t.queue.front();
            const double due =
                std::max(double(t.current.animation->duration), next.queuedAt) + next.delay;
            if (t.current.time + kSlack < due) break;
            // The time played past the due point belongs to the new entry.
            const double over = std::max(0.0, t.current.time - due);
            t.current = next;
            t.current.time = over;
            t.current.queuedAt = 0;
            t.queue.pop_front();
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& [index, t] : tracks_) {
        if (t.hasCurrent) skeleton.apply(*t.current.animation, t.current.time, t.current.loop);
    }
}

void AnimationState::applyTrack(int track, Skeleton& skeleton) const {
    const Track* t = this->track(track);
    if (t && t->hasCurrent) skeleton.apply(*t->current.animation, t->current.time, t->current.loop);
}

const Track* AnimationState::track(int index) const {
    auto it = tracks_.find(index);
    return it == tracks_.end() ? nullptr : &it->second;
}

}  // namespace kestrel::skeleton
