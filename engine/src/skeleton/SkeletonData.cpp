/*
 * Reads a skeleton's JSON text into bones, slots, one skin and animations. The stages run in that
 * order because each turns names into indices of the lists built before it. Faults in the bones or
 * slots end the reading with a reason, while unknown names in the skin or the animations are
 * logged and left out. The result is built apart and moved to the caller only on success. The
 * look-ups at the end serve both the reader and those who use the finished data.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "kestrel/Log.h"

namespace kestrel::skeleton {
namespace {

using Json = nlohmann::json;

// Null when the key is absent and also when `object` is no object, so the helpers below need no
// check of their own. The pointer leads into the parsed document and is good only as long as that
// lives.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Only real JSON numbers count; a string such as "5" gives the fallback.
float number(const Json& object, const char* key, float fallback) {
    const Json* v = member(object, key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

// Absent, not a string and empty all come out as an empty string, which callers treat as not
// given.
std::string text(const Json& object, const char* key) {
    const Json* v = member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" (or "rrggbb"); anything else leaves the fallback.
Tint color(const Json& object, const char* key, Tint fallback) {
    const std::string hex = text(object, key);
    if (hex.size() != 6 && hex.size() != 8) return fallback;
    // Alpha starts at 1 and stays so for six digits: "ff8000" gives 1, about 0.502, 0 and alpha 1.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        // One bad digit discards the whole colour, including channels already read.
        if (hi < 0 || lo < 0) return fallback;
        channel[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

// Any other curve, such as a list of numbers, counts as not stepped, and the skeleton then
// interpolates in a straight line.
bool stepped(const Json& key) {
    const Json* curve = member(key, "curve");
    return curve && curve->is_string() && curve->get<std::string>() == "stepped";
}

// The latest "time" of any key anywhere in an animation, whatever kind of
// timeline holds it. A list of its own rather than recursion: the JSON reader
// takes nesting of any depth, and a deep enough one would exhaust the stack.
float lastKeyTime(const Json& animation) {
    // Starting from 0 means an animation without keys has no length and negative times cannot make
    // it negative.
    float last = 0;
    std::vector<const Json*> pending{&animation};
    while (!pending.empty()) {
        // Refers to the JSON value itself, not to the list's entry, so it stays good after the
        // pop.
        const Json& value = *pending.back();
        pending.pop_back();
        const bool list = value.is_array();
        for (const Json& element : value) {
            // Keys are elements of arrays; a "time" member in an object that is not an array
            // element is ignored.
            if (list) last = std::max(last, number(element, "time", 0));
            if (element.is_structured()) pending.push_back(&element);
        }
    }
    return last;
}

template <class Key>
void sortKeys(std::vector<Key>& keys) {
    // The skeleton's binary search needs ascending times. A stable sort keeps keys of equal time
    // in file order, so the later one in the file wins there.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Spine writes a single default skin either as an array of named skins or as
// an object keyed by skin name.
const Json* defaultSkin(const Json& root) {
    const Json* skins = member(root, "skins");
    if (!skins) return nullptr;
    // In an array the skin named "default" wins wherever it stands; otherwise the first one with
    // an attachments object is used.
    if (skins->is_array()) {
        const Json* first = nullptr;
        for (const Json& skin : *skins) {
            const Json* attachments = member(skin, "attachments");
            if (!attachments || !attachments->is_object()) continue;
            if (text(skin, "name") == "default") return attachments;
            if (!first) first = attachments;
        }
        return first;
    }
    if (skins->is_object()) {
        if (const Json* d = member(*skins, "default"); d && d->is_object()) return d;
        // nlohmann::json keeps object members sorted by key, so without a "default" this takes the
        // first skin by name, not by place in the file.
        for (const Json& skin : *skins)
            if (skin.is_object()) return &skin;
    }
    return nullptr;
}

// Carries the scale, the file name for log lines and a count of skipped attachments through one
// reading.
class Reader {
  public:
    Reader(float scale, const std::string& file) : scale_(scale), file_(file) {}

    bool read(const Json& root, SkeletonData& d, std::string& error) {
        if (!root.is_object()) return fail(error, "its root is not an object");
        const Json* bones = member(root, "bones");
        if (!bones || !bones->is_array() || bones->empty()) return fail(error, "it has no bones");
        for (const Json& b : *bones) {
            BoneData bone;
            bone.name = text(b, "name");
            if (bone.name.empty()) return fail(error, "a bone has no name");
            // findBone sees only the bones added so far, so this catches the second of two bones
            // with the same name.
            if (d.findBone(bone.name) >= 0)
                return fail(error, "the bone \"" + bone.name + "\" comes twice");
            const std::string parent = text(b, "parent");
            if (!parent.empty()) {
                // A bone is added only after its parent is looked up, so a later bone, or the bone
                // itself, is not found as a parent. This rules out cycles and gives the
                // parents-first order that Skeleton::updateWorldTransforms relies on.
                bone.parent = d.findBone(parent);
                if (bone.parent < 0)
                    return fail(error, "the parent \"" + parent + "\" of the bone \"" + bone.name +
                                           "\" is not defined before it");
            }
            // The scale applies to distances only. At 0.5 an x of 40 becomes 20, while rotation
            // and scale factors stay as written.
            bone.length = number(b, "length", 0) * scale_;
            bone.x = number(b, "x", 0) * scale_;
            bone.y = number(b, "y", 0) * scale_;
            bone.rotation = number(b, "rotation", 0);
            bone.scaleX = number(b, "scaleX", 1);
            bone.scaleY = number(b, "scaleY", 1);
            d.bones.push_back(bone);
        }
        if (const Json* slots = member(root, "slots")) {
            if (!slots->is_array()) return fail(error, "its slots are not a list");
            for (const Json& s : *slots) {
                SlotData slot;
                slot.name = text(s, "name");
                if (slot.name.empty()) return fail(error, "a slot has no name");
                if (d.findSlot(slot.name) >= 0)
                    return fail(error, "the slot \"" + slot.name + "\" comes twice");
                const std::string bone = text(s, "bone");
                slot.bone = d.findBone(bone);
                // A slot without a bone ends here too, because no bone can have an empty name.
                if (slot.bone < 0)
                    return fail(error, "the slot \"" + slot.name + "\" names the unknown bone \"" +
                                           bone + "\"");
                // Only the name is kept and it is not checked against the skin; a name the skin
                // lacks simply shows nothing.
                slot.attachment = text(s, "attachment");
                slot.color = color(s, "color", Tint());
                d.slots.push_back(slot);
            }
        }
        // One map per slot, at the same index. It must come before readSkin, which writes into
        // these maps by slot index.
        d.skin.resize(d.slots.size());
        readSkin(root, d);
        if (const Json* animations = member(root, "animations")) {
            if (!animations->is_object()) return fail(error, "its animations are not an object");
            for (auto it = animations->begin(); it != animations->end(); ++it) {
                if (!it->is_object()) {
                    note("the animation \"" + it.key() + "\" is not an object; left out");
                    continue;
                }
                d.animations.push_back(readAnimation(it.key(), *it, d));
            }
        }
        // Skipped attachments are counted and reported in one line, so that a file with hundreds
        // of them does not flood the log.
        if (otherAttachments_ > 0)
            note(std::to_string(otherAttachments_) +
                 " attachments are not pictures (regions) and are not drawn");
        return true;
    }

  private:
    bool fail(std::string& error, const std::string& reason) {
        error = reason;
        return false;
    }

    void note(const std::string& what) {
        KLOG("SkeletonAnimation: \"%s\": %s", file_.c_str(), what.c_str());
    }

    void readSkin(const Json& root, SkeletonData& d) {
        const Json* skin = defaultSkin(root);
        if (!skin) return;
        for (auto slot = skin->begin(); slot != skin->end(); ++slot) {
            const int index = d.findSlot(slot.key());
            // Entries the skeleton cannot place are dropped, and the rest of the skin is still
            // read.
            if (index < 0 || !slot->is_object()) {
                note("the skin names the unknown slot \"" + slot.key() + "\"");
                continue;
            }
            for (auto att = slot->begin(); att != slot->end(); ++att) {
                const std::string type = text(*att, "type");
                // A missing type means a region. Asking a non-object for its type is harmless, as
                // text then returns an empty string.
                if (!att->is_object() || (!type.empty() && type != "region")) {
                    ++otherAttachments_;
                    continue;
                }
                RegionAttachment a;
                // The key is the name that slots and attachment timelines use, so it stays the
                // name even when the picture's path differs.
                a.name = att.key();
                a.path = text(*att, "path");
                // The path falls back to "name" and then to the key: an entry "arm" with the name
                // "arm-left" and no path takes "arm-left".
                if (a.path.empty()) a.path = text(*att, "name");
                if (a.path.empty()) a.path = a.name;
                a.x = number(*att, "x", 0) * scale_;
                a.y = number(*att, "y", 0) * scale_;
                a.rotation = number(*att, "rotation", 0);
                a.scaleX = number(*att, "scaleX", 1);
                a.scaleY = number(*att, "scaleY", 1);
                a.width = number(*att, "width", 0) * scale_;
                a.height = number(*att, "height", 0) * scale_;
                a.color = color(*att, "color", Tint());
                d.skin[static_cast<std::size_t>(index)][a.name] = a;
            }
        }
    }

    Animation readAnimation(const std::string& name, const Json& json, const SkeletonData& d) {
        Animation animation;
        animation.name = name;
        // Measured on the raw JSON, so keys of timelines that are left out below still count
        // towards the length.
        animation.duration = lastKeyTime(json);
        if (const Json* bones = member(json, "bones"); bones && bones->is_object()) {
            for (auto bone = bones->begin(); bone != bones->end(); ++bone) {
                const int index = d.findBone(bone.key());
                // Only this bone's timelines are dropped; the animation keeps its other ones and
                // its length.
                if (index < 0) {
                    note("the animation \"" + name + "\" names the unknown bone \"" + bone.key() +
                         "\"; its timelines are left out");
                    continue;
                }
                readBoneTimeline(*bone, "rotate", BoneProperty::Rotate, index, animation);
                readBoneTimeline(*bone, "translate", BoneProperty::Translate, index, animation);
                readBoneTimeline(*bone, "scale", BoneProperty::Scale, index, animation);
            }
        }
        if (const Json* slots = member(json, "slots"); slots && slots->is_object()) {
            for (auto slot = slots->begin(); slot != slots->end(); ++slot) {
                const int index = d.findSlot(slot.key());
                if (index < 0) {
                    note("the animation \"" + name + "\" names the unknown slot \"" + slot.key() +
                         "\"; its timelines are left out");
                    continue;
                }
                if (const Json* keys = member(*slot, "attachment"); keys && keys->is_array()) {
                    AttachmentTimeline t;
                    t.slot = index;
                    for (const Json& k : *keys) {
                        if (!k.is_object()) continue;
                        // A key without a name is kept with an empty one, which clears the slot
                        // from that time on.
                        t.keys.push_back({number(k, "time", 0), text(k, "name")});
                    }
                    sortKeys(t.keys);
                    // Timelines without keys are not stored, so whatever applies them may count on
                    // a first key.
                    if (!t.keys.empty()) animation.attachments.push_back(std::move(t));
                }
                if (const Json* keys = member(*slot, "color"); keys && keys->is_array()) {
                    ColorTimeline t;
                    t.slot = index;
                    for (const Json& k : *keys) {
                        if (!k.is_object()) continue;
                        // A key whose colour is missing or unreadable takes the default Tint, not
                        // the slot's own colour.
                        t.keys.push_back(
                            {number(k, "time", 0), color(k, "color", Tint()), stepped(k)});
                    }
                    sortKeys(t.keys);
                    if (!t.keys.empty()) animation.colors.push_back(std::move(t));
                }
            }
        }
        return animation;
    }

    void readBoneTimeline(const Json& bone, const char* kind, BoneProperty property, int index,
                          Animation& animation) {
        const Json* keys = member(bone, kind);
        if (!keys || !keys->is_array()) return;
        BoneTimeline t;
        t.bone = index;
        t.property = property;
        // A missing component must leave the setup pose unchanged: 1 for scale, which is
        // multiplied, and 0 for translation, which is added.
        const float neutral = property == BoneProperty::Scale ? 1 : 0;
        // Translation is the only kind that holds distances, so only it follows the file's scale.
        const float unit = property == BoneProperty::Translate ? scale_ : 1;
        for (const Json& k : *keys) {
            if (!k.is_object()) continue;
            BoneKey key;
            key.time = number(k, "time", 0);
            key.stepped = stepped(k);
            if (property == BoneProperty::Rotate) {
                // "value" is read when "angle" is absent or not a number. Rotation uses x alone.
                key.x = number(k, "angle", number(k, "value", 0));
            } else {
                key.x = number(k, "x", neutral) * unit;
                key.y = number(k, "y", neutral) * unit;
            }
            t.keys.push_back(key);
        }
        sortKeys(t.keys);
        if (!t.keys.empty()) animation.bones.push_back(std::move(t));
    }

    float scale_;
    // A reference, so the caller's string must outlive the reader; parse uses the reader within a
    // single expression.
    const std::string& file_;
    int otherAttachments_ = 0;
};

}  // namespace

bool SkeletonData::parse(const std::string& json, float scale, const std::string& fileName,
                         SkeletonData& out, std::string& error) {
    // With exceptions turned off, broken text comes back as a discarded value instead of throwing.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        error = "it is not valid JSON";
        return false;
    }
    // A NaN or infinite scale would spread into every position and length, so it is replaced by 1.
    if (!std::isfinite(scale)) scale = 1;
    // Filled in place of `out`, so a failure halfway leaves the caller's data untouched.
    SkeletonData data;
    try {
        if (!Reader(scale, fileName).read(root, data, error)) return false;
    } catch (const std::exception& e) {
        // The reader checks every type it touches; this is only a backstop.
        error = e.what();
        return false;
    }
    out = std::move(data);
    return true;
}

// A linear search returning -1 for an unknown name. The reader also calls it while the list is
// still growing, and then it knows only the bones read so far.
int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animations list and is good only while this data lives unchanged.
// AnimationState keeps the address of the animation it is given, so the data must outlast its
// tracks.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Null for a slot out of range, an empty name or a name the slot's map lacks. Skeleton stores the
// pointer in its slots, so the skin must not change while a skeleton uses it.
const RegionAttachment* SkeletonData::attachment(int slot, const std::string& name) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= skin.size() || name.empty()) return nullptr;
    const auto& named = skin[static_cast<std::size_t>(slot)];
    auto it = named.find(name);
    return it == named.end() ? nullptr : &it->second;
}

}  // namespace kestrel::skeleton
