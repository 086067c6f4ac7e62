#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestrel::skeleton {

struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

// Lengths and positions are in skeleton units times the load scale; angles
// in degrees, counter-clockwise, y up.
struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    // Empty: no attachment in the set-up pose.
    std::string attachment;
    Tint color;
};

// A picture from the atlas placed on its bone.
struct RegionAttachment {
    std::string name;
    // The atlas region's name.
    std::string path;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Tint color;
};

enum class BoneProperty { Rotate, Translate, Scale };

// Rotation keeps its angle in x.
struct BoneKey {
    float time = 0;
    float x = 0, y = 0;
    bool stepped = false;
};

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<BoneKey> keys;
};

struct AttachmentKey {
    float time = 0;
    // Empty: the slot shows nothing from here on.
    std::string name;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct ColorKey {
    float time = 0;
    Tint color;
    bool stepped = false;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

struct Animation {
    std::string name;
    // The last key time over all its timelines.
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
    std::vector<ColorTimeline> colors;
};

// The set-up pose, the default skin's region attachments and the animations
// of a skeleton file (JSON).
class SkeletonData {
  public:
    // False, with the reason in `error`, when the text is not a skeleton:
    // broken JSON, no bones, a parent or slot bone that does not exist.
    // Timelines naming unknown bones or slots are dropped with a log line.
    static bool parse(const std::string& json, float scale, const std::string& fileName,
                      SkeletonData& out, std::string& error);

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    // The default skin's attachment of that name for the slot, or nothing.
    const RegionAttachment* attachment(int slot, const std::string& name) const;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    // Per slot: the default skin's attachments by name.
    std::vector<std::map<std::string, RegionAttachment>> skin;
    std::vector<Animation> animations;
};

}  // namespace kestrel::skeleton
