#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrel/Geometry.h"
#include "skeleton/SkeletonData.h"

namespace kestrel::skeleton {

struct Bone {
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    // Bone space to skeleton space.
    AffineTransform world;
};

struct Slot {
    // Empty: nothing shown.
    std::string attachmentName;
    const RegionAttachment* attachment = nullptr;
    Tint color;
};

// The pose of one skeleton: every bone's local values and world transform
// and what each slot shows.
class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Poses the skeleton at `time` seconds into the animation; a looping
    // animation wraps, any other holds its last key.
    void apply(const Animation& animation, double time, bool loop);
    void updateWorldTransforms();
    void setAttachment(int slot, const std::string& name);

    const SkeletonData& data() const { return *data_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace kestrel::skeleton
