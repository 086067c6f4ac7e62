/*
 * Holds the pose of a skeleton and moves it through animations. Applying an animation writes only
 * local bone values and slot contents; updateWorldTransforms must run afterwards before the bones'
 * world transforms are read. Bone keys are relative to the setup pose, so applying one twice does
 * not add up, while bones and slots without a timeline keep what an earlier call gave them. The
 * bone and slot lists match those of the shared data index for index.
 */
#include "skeleton/Skeleton.h"

#include <cmath>

namespace kestrel::skeleton {
namespace {

// Index of the last key at or before `time`, or -1 before the first.
template <class Key>
int keyBefore(const std::vector<Key>& keys, float time) {
    // Binary search, so keys must be in ascending order of time. With keys at 0, 1 and 2, time 1.5
    // accepts index 1, rejects 2 and returns 1. Among keys of equal time the last is found.
    int lo = 0, hi = static_cast<int>(keys.size()) - 1, found = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (keys[static_cast<std::size_t>(mid)].time <= time) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// Where `time` lies between key i and the next, 0..1; keys before the first
// hold the first, keys after the last hold the last.
template <class Key>
void between(const std::vector<Key>& keys, float time, std::size_t& i, std::size_t& j, float& t) {
    // Expects at least one key, since callers read keys[i] straight away; the reader leaves out
    // empty timelines.
    const int k = keyBefore(keys, time);
    if (k < 0) {
        i = j = 0;
        t = 0;
        return;
    }
    i = static_cast<std::size_t>(k);
    j = i + 1 < keys.size() ? i + 1 : i;
    const float span = keys[j].time - keys[i].time;
    // With keys at 1 and 3, time 1.5 gives 0.25. A stepped key gives 0 and so holds its value
    // until the next key is reached.
    t = (j == i || keys[i].stepped || span <= 0) ? 0 : (time - keys[i].time) / span;
}

// Brings an angle into -180..180. From 170 to -170 the difference is -340, which becomes 20, so
// the bone turns 20 degrees and not almost a full circle back.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

// Sharing ownership keeps the data alive for the attachment pointers the slots hold into it.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    setToSetupPose();
    updateWorldTransforms();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = data_->bones[i];
        Bone& b = bones_[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        setAttachment(static_cast<int>(i), data_->slots[i].attachment);
    }
}

void Skeleton::setAttachment(int slot, const std::string& name) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // The name is stored even if the skin has no such attachment; the pointer is then null.
    s.attachmentName = name;
    s.attachment = data_->attachment(slot, name);
}

void Skeleton::apply(const Animation& animation, double time, bool loop) {
    // An animation without length is posed at 0, as fmod by zero would give NaN. With a duration
    // of 2, time 5 becomes 1 when looping and 2 otherwise.
    float t = 0;
    if (animation.duration > 0) {
        t = loop ? static_cast<float>(std::fmod(time, double(animation.duration)))
                 : static_cast<float>(std::fmin(time, double(animation.duration)));
    }
    for (const BoneTimeline& line : animation.bones) {
        // The timeline's indices are used unchecked, so the animation must belong to this
        // skeleton's data.
        const BoneData& d = data_->bones[static_cast<std::size_t>(line.bone)];
        Bone& b = bones_[static_cast<std::size_t>(line.bone)];
        std::size_t i, j;
        float f;
        between(line.keys, t, i, j, f);
        const BoneKey& k0 = line.keys[i];
        const BoneKey& k1 = line.keys[j];
        switch (line.property) {
            case BoneProperty::Rotate:
                // The shorter way round from one key to the next.
                b.rotation = d.rotation + k0.x + wrapDegrees(k1.x - k0.x) * f;
                break;
            case BoneProperty::Translate:
                b.x = d.x + k0.x + (k1.x - k0.x) * f;
                b.y = d.y + k0.y + (k1.y - k0.y) * f;
                break;
            case BoneProperty::Scale:
                // Scale keys multiply the setup scale, where the other kinds add to the setup
                // value: a setup scale of 2, halfway between keys 1 and 2, gives 3.
                b.scaleX = d.scaleX * (k0.x + (k1.x - k0.x) * f);
                b.scaleY = d.scaleY * (k0.y + (k1.y - k0.y) * f);
                break;
        }
    }
    for (const AttachmentTimeline& line : animation.attachments) {
        // Before its first key the slot keeps what it shows.
        const int k = keyBefore(line.keys, t);
        if (k >= 0) setAttachment(line.slot, line.keys[static_cast<std::size_t>(k)].name);
    }
    // Colours replace the slot's colour outright, and before the first key that key's colour
    // already applies.
    for (const ColorTimeline& line : animation.colors) {
        std::size_t i, j;
        float f;
        between(line.keys, t, i, j, f);
        const Tint& c0 = line.keys[i].color;
        const Tint& c1 = line.keys[j].color;
        Tint& c = slots_[static_cast<std::size_t>(line.slot)].color;
        c.r = c0.r + (c1.r - c0.r) * f;
        c.g = c0.g + (c1.g - c0.g) * f;
        c.b = c0.b + (c1.b - c0.b) * f;
        c.a = c0.a + (c1.a - c0.a) * f;
    }
}

void Skeleton::updateWorldTransforms() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        // Bones turn counter-clockwise, the engine's nodes clockwise.
        const AffineTransform local = AffineTransform::translation(b.x, b.y) *
                                      AffineTransform::rotationClockwise(-b.rotation) *
                                      AffineTransform::scaling(b.scaleX, b.scaleY);
        const int parent = data_->bones[i].parent;
        // Parents stand before their children in the list, which the reader enforces, so the
        // parent's world transform has already been renewed in this pass.
        b.world = parent < 0 ? local : bones_[static_cast<std::size_t>(parent)].world * local;
    }
}

}  // namespace kestrel::skeleton
