#pragma once

#include <deque>
#include <map>
#include <string>

#include "skeleton/SkeletonData.h"

namespace kestrel::skeleton {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;
    // Seconds played, time scale applied.
    double time = 0;
    // Queued entries only: how far the entry before it had already played
    // when this one was queued behind it.
    double queuedAt = 0;
};

struct Track {
    bool hasCurrent = false;
    TrackEntry current;
    std::deque<TrackEntry> queue;
};

// What each track plays and what waits behind it. A queued entry starts once
// the entry before it has played its animation's length once (looping or
// not) plus its delay; on an empty track it starts at once.
class AnimationState {
  public:
    void setAnimation(int track, const Animation& animation, bool loop);
    void addAnimation(int track, const Animation& animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    void update(double dt);
    // Poses the skeleton, lower tracks first.
    void apply(Skeleton& skeleton) const;
    void applyTrack(int track, Skeleton& skeleton) const;

    // Nothing when the track does not exist.
    const Track* track(int index) const;

  private:
    std::map<int, Track> tracks_;
};

}  // namespace kestrel::skeleton
