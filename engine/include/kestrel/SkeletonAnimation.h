#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrel/Geometry.h"
#include "kestrel/Node.h"

namespace kestrel {

// A skeleton from a JSON skeleton file and a text atlas, posed by animations
// on numbered tracks and advanced once per tick while it is on the stage.
// The skeleton's origin sits at the node's position; the node has no
// content size of its own, so its anchor moves nothing.
//
// A track plays one entry and may hold a queue behind it. A queued entry
// starts once the entry before it has played its animation's length once
// (looping or not) plus its delay, counted from the moment it was queued if
// that length had already passed; on an empty track it starts at once.
class SkeletonAnimation : public Node {
  public:
    struct QueuedAnimation {
        std::string name;
        bool loop = false;
        float delay = 0;
    };

    // Files by content name. A missing or malformed file gives, with a log
    // line, an empty node that shows and plays nothing.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile,
                                             const std::string& atlasFile, float scale = 1);
    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool init() override;
    ~SkeletonAnimation() override;

    // Replaces the track's entry and its queue. An unknown name is logged and
    // changes nothing.
    void setAnimation(int track, const std::string& name, bool loop);
    void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Empties the track (its entry and its queue); the pose stays as it is.
    void clearTrack(int track = 0);
    void clearTracks();

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Scales the time that passes for every track.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    // --- queries ---
    // False for the empty stand-in of files that could not be read.
    bool isLoaded() const;
    // Empty when the track plays nothing.
    std::string currentAnimationName(int track) const;
    bool isCurrentLooping(int track) const;
    // Seconds the current entry has played (time scale applied); 0 when none.
    float currentTrackTime(int track) const;
    std::vector<QueuedAnimation> queuedAnimations(int track) const;
    bool hasAnimation(const std::string& name) const;
    // Negative when there is no such animation.
    float animationDuration(const std::string& name) const;
    std::vector<std::string> animationNames() const;
    // The bone's origin in the node's space; false for an unknown bone.
    bool bonePosition(const std::string& bone, Point& position) const;
    // The bone's rotation in the node's space, counter-clockwise degrees.
    float boneWorldRotation(const std::string& bone) const;
    // The attachment the slot shows; empty when none or unknown.
    std::string slotAttachment(const std::string& slot) const;

    void update(float dt) override;
    void draw(Canvas& canvas, const AffineTransform& nodeToCanvas) override;
    std::string describe() const override;

  protected:
    SkeletonAnimation();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    struct Rig;
    bool checkTrack(int track, const char* operation) const;

    std::unique_ptr<Rig> rig_;
    std::string jsonFile_;
    float timeScale_ = 1;
};

}  // namespace kestrel
