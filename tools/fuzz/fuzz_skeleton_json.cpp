// Skeleton files (JSON) as the skeleton reader takes them.
#include <cstdlib>

#include "FuzzSupport.h"
#include "skeleton/SkeletonData.h"

using namespace kestrel::skeleton;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    const std::string json(reinterpret_cast<const char*>(data), size);
    SkeletonData skeleton;
    std::string error;
    // A refused file only has to give a reason; the skeleton is not inspected then.
    if (!SkeletonData::parse(json, 1, "fuzz.json", skeleton, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Everything the pose and the animations index must exist.
    if (skeleton.bones.empty() || skeleton.skin.size() != skeleton.slots.size()) std::abort();
    // Each parent must come earlier in the list, so one forward pass can place every bone after
    // its parent and no cycle can form. Bone 0 therefore needs a negative parent, meaning none.
    for (std::size_t i = 0; i < skeleton.bones.size(); ++i)
        if (skeleton.bones[i].parent >= int(i)) std::abort();
    for (const SlotData& slot : skeleton.slots)
        if (slot.bone < 0 || std::size_t(slot.bone) >= skeleton.bones.size()) std::abort();
    // Timelines hold plain indexes, so one outside its list would read past the bones or slots
    // during playback. Negative values are tested before the cast to size_t, which would turn them
    // into huge ones.
    for (const Animation& a : skeleton.animations) {
        for (const BoneTimeline& t : a.bones)
            if (t.bone < 0 || std::size_t(t.bone) >= skeleton.bones.size()) std::abort();
        for (const AttachmentTimeline& t : a.attachments)
            if (t.slot < 0 || std::size_t(t.slot) >= skeleton.slots.size()) std::abort();
        for (const ColorTimeline& t : a.colors)
            if (t.slot < 0 || std::size_t(t.slot) >= skeleton.slots.size()) std::abort();
    }
    return 0;
}
