/*
 * Plays skeletal animations on a node, from a JSON skeleton and a texture atlas that are loaded
 * together into a Rig. The Rig is installed only after both files have parsed; while rig_ is null,
 * playback and drawing do nothing and queries return a neutral value. On each tick update()
 * advances the animation state, which writes the pose, and draw() paints that pose slot by slot.
 * World transforms are recomputed just before they are read. Missing regions or pictures do not
 * stop the loading; they are settled per attachment when drawing.
 */
#include "kestrel/SkeletonAnimation.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "kestrel/Canvas.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TextureAtlas.h"

namespace kestrel {
namespace {

// Binary mode keeps the bytes as stored. An empty file counts as read, and the parser decides what
// to make of it.
bool readContent(const std::string& name, std::string& text) {
    std::ifstream in(Paths::contentPath(name), std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Keeps the slash so that a page name can be appended directly: "art/hero.atlas" gives "art/", and
// a name without a slash gives an empty prefix.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Clamps before scaling, since a value outside 0 to 1 would not fit a byte. 0.5 becomes 127.5 and
// rounds to 128; fmax turns a NaN into 0.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, unit)) * 255.0f));
}

// Attachment angles grow counterclockwise while the engine's rotation helper takes clockwise
// degrees, hence the minus sign.
AffineTransform counterClockwise(float degrees) {
    return AffineTransform::rotationClockwise(-degrees);
}

}  // namespace

// The parts depend on each other. The keys of regions are addresses of attachments inside data,
// and its values point to regions of atlas, so neither may be changed or replaced once the map is
// filled. pages runs parallel to atlas.pages, and a region's page number indexes both.
struct SkeletonAnimation::Rig {
    std::shared_ptr<const skeleton::SkeletonData> data;
    skeleton::TextureAtlas atlas;
    std::vector<RefPtr<Texture>> pages;
    std::unique_ptr<skeleton::Skeleton> pose;
    skeleton::AnimationState state;
    // Each drawable attachment's region; attachments without one are absent.
    std::unordered_map<const skeleton::RegionAttachment*, const skeleton::AtlasRegion*> regions;
};

// The constructor and destructor are defined here because destroying rig_ needs the complete Rig
// type.
SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
    return createAutoreleased<SkeletonAnimation>(&SkeletonAnimation::initWithFile, jsonFile,
                                                 atlasFile, scale);
}

bool SkeletonAnimation::init() {
    if (!Node::init()) return false;
    // Scheduled even if loading fails afterwards; update() returns at once while there is no rig.
    scheduleUpdate();
    return true;
}

// Returns false only when init() fails. A failed load still returns true and shows in isLoaded().
// Everything is built in local objects and moved into rig_ at the end, so an early return never
// leaves a half-filled rig.
bool SkeletonAnimation::initWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                     float scale) {
    if (!init()) return false;
    // Set before the files are read, so that describe() and later messages can name the skeleton
    // even if loading fails.
    jsonFile_ = jsonFile;
    std::string jsonText, atlasText, error;
    auto data = std::make_shared<skeleton::SkeletonData>();
    auto rig = std::make_unique<Rig>();
    // Either file unusable: the node stays empty, and the game goes on.
    if (!readContent(jsonFile, jsonText)) {
        KLOG("SkeletonAnimation: cannot read \"%s\": the file is missing", jsonFile.c_str());
        return true;
    }
    if (!skeleton::SkeletonData::parse(jsonText, scale, jsonFile, *data, error)) {
        KLOG("SkeletonAnimation: cannot read \"%s\": %s", jsonFile.c_str(), error.c_str());
        return true;
    }
    if (!readContent(atlasFile, atlasText)) {
        KLOG("SkeletonAnimation: cannot read \"%s\": the file is missing", atlasFile.c_str());
        return true;
    }
    if (!skeleton::TextureAtlas::parse(atlasText, rig->atlas, error)) {
        KLOG("SkeletonAnimation: cannot read \"%s\": %s", atlasFile.c_str(), error.c_str());
        return true;
    }

    // Page names in the atlas are taken relative to the atlas file's own folder.
    const std::string folder = folderOf(atlasFile);
    // One entry per atlas page, in the same order, even if the picture is null; skipping one would
    // shift the page numbers of all later regions.
    for (const skeleton::AtlasPage& page : rig->atlas.pages)
        rig->pages.emplace_back(TextureCache::shared().addImage(folder + page.name));

    // One line for all the regions a damaged atlas lacks, not one each.
    std::string missingRegions;
    int missingCount = 0;
    for (std::size_t slot = 0; slot < data->skin.size(); ++slot) {
        for (const auto& [name, attachment] : data->skin[slot]) {
            // The lookup goes by the attachment's path, not by its name in the skin.
            const skeleton::AtlasRegion* region = rig->atlas.findRegion(attachment.path);
            if (!region) {
                missingRegions += (missingCount++ ? ", \"" : "\"") + attachment.path + "\"";
                continue;
            }
            const Texture* page = rig->pages[static_cast<std::size_t>(region->page)].get();
            const skeleton::AtlasPage& pageData =
                rig->atlas.pages[static_cast<std::size_t>(region->page)];
            // Without a real picture there is no page to check against. The attachment stays in
            // the map, and draw() covers it with the placeholder or skips a null page.
            if (page && !page->isPlaceholder()) {
                // The region must lie on its page, at the page's own size.
                const int pw = pageData.width > 0 ? pageData.width : page->pixelWidth();
                const int ph = pageData.height > 0 ? pageData.height : page->pixelHeight();
                // width and height describe the upright region. A rotated one of 40 by 100 takes
                // up 100 by 40 on the page.
                const int w = region->rotate ? region->height : region->width;
                const int h = region->rotate ? region->width : region->height;
                if (region->x < 0 || region->y < 0 || region->x + w > pw || region->y + h > ph) {
                    KLOG("SkeletonAnimation: \"%s\": the region \"%s\" lies outside its page",
                         atlasFile.c_str(), region->name.c_str());
                    continue;
                }
            }
            // draw() finds the region by the address of the slot's attachment, so the pose below
            // must be built from this same data object and not from a copy.
            rig->regions[&attachment] = region;
        }
    }
    if (missingCount == 1)
        KLOG("SkeletonAnimation: \"%s\": the atlas \"%s\" has no region %s", jsonFile.c_str(),
             atlasFile.c_str(), missingRegions.c_str());
    else if (missingCount > 1)
        KLOG("SkeletonAnimation: \"%s\": the atlas \"%s\" has no region for %d attachments: %s",
             jsonFile.c_str(), atlasFile.c_str(), missingCount, missingRegions.c_str());
    rig->data = data;
    rig->pose = std::make_unique<skeleton::Skeleton>(data);
    rig_ = std::move(rig);
    return true;
}

bool SkeletonAnimation::isLoaded() const { return rig_ != nullptr; }

// Refuses negative tracks and logs the refused operation; no upper limit is set here.
bool SkeletonAnimation::checkTrack(int track, const char* operation) const {
    if (track >= 0) return true;
    KLOG("SkeletonAnimation: \"%s\": %s on track %d, which cannot exist", jsonFile_.c_str(),
         operation, track);
    return false;
}

void SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // A skeleton that could not be read said so when it was made.
    if (!rig_ || !checkTrack(track, "set")) return;
    const skeleton::Animation* animation = rig_->data->findAnimation(name);
    if (!animation) {
        KLOG("SkeletonAnimation: \"%s\" has no animation \"%s\"", jsonFile_.c_str(), name.c_str());
        return;
    }
    rig_->state.setAnimation(track, *animation, loop);
    // Poses the track right away, so a draw or bone query before the next tick already shows the
    // new animation.
    rig_->state.applyTrack(track, *rig_->pose);
}

void SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    // A skeleton that could not be read said so when it was made.
    if (!rig_ || !checkTrack(track, "add")) return;
    const skeleton::Animation* animation = rig_->data->findAnimation(name);
    if (!animation) {
        KLOG("SkeletonAnimation: \"%s\" has no animation \"%s\"", jsonFile_.c_str(), name.c_str());
        return;
    }
    const skeleton::Track* before = rig_->state.track(track);
    // Must be read before addAnimation(), which can change the track. On an idle track the new
    // animation is posed at once, as in setAnimation(); behind a running one the pose is left
    // alone.
    const bool startsNow = !before || !before->hasCurrent;
    rig_->state.addAnimation(track, *animation, loop, delay);
    if (startsNow) rig_->state.applyTrack(track, *rig_->pose);
}

// Only the animation state is cleared. The pose is reset separately, with setToSetupPose() or its
// bone and slot variants.
void SkeletonAnimation::clearTrack(int track) {
    if (rig_) rig_->state.clearTrack(track);
}

void SkeletonAnimation::clearTracks() {
    if (rig_) rig_->state.clearTracks();
}

void SkeletonAnimation::setToSetupPose() {
    if (rig_) rig_->pose->setToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (rig_) rig_->pose->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (rig_) rig_->pose->setSlotsToSetupPose();
}

// Multiplies the dt of later updates: with 2, a tick of 0.02 advances the animations by 0.04, and
// 0 holds them still.
void SkeletonAnimation::setTimeScale(float scale) { timeScale_ = scale; }

std::string SkeletonAnimation::currentAnimationName(int track) const {
    const skeleton::Track* t = rig_ ? rig_->state.track(track) : nullptr;
    return t && t->hasCurrent ? t->current.animation->name : std::string();
}

bool SkeletonAnimation::isCurrentLooping(int track) const {
    const skeleton::Track* t = rig_ ? rig_->state.track(track) : nullptr;
    return t && t->hasCurrent && t->current.loop;
}

float SkeletonAnimation::currentTrackTime(int track) const {
    const skeleton::Track* t = rig_ ? rig_->state.track(track) : nullptr;
    return t && t->hasCurrent ? static_cast<float>(t->current.time) : 0;
}

std::vector<SkeletonAnimation::QueuedAnimation> SkeletonAnimation::queuedAnimations(
    int track) const {
    std::vector<QueuedAnimation> list;
    const skeleton::Track* t = rig_ ? rig_->state.track(track) : nullptr;
    if (!t) return list;
    for (const skeleton::TrackEntry& e : t->queue)
        list.push_back({e.animation->name, e.loop, e.delay});
    return list;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return rig_ && rig_->data->findAnimation(name);
}

// -1 tells an unknown animation from one of zero length.
float SkeletonAnimation::animationDuration(const std::string& name) const {
    const skeleton::Animation* a = rig_ ? rig_->data->findAnimation(name) : nullptr;
    return a ? a->duration : -1;
}

std::vector<std::string> SkeletonAnimation::animationNames() const {
    std::vector<std::string> names;
    if (rig_)
        for (const skeleton::Animation& a : rig_->data->animations) names.push_back(a.name);
    return names;
}

// The position is in this node's own space, before nodeToCanvas is applied. It is left untouched
// when the result is false.
bool SkeletonAnimation::bonePosition(const std::string& bone, Point& position) const {
    const int index = rig_ ? rig_->data->findBone(bone) : -1;
    if (index < 0) return false;
    // The pose may have changed since the last draw, so the world transforms are brought up to
    // date first.
    rig_->pose->updateWorldTransforms();
    const AffineTransform& w = rig_->pose->bones()[static_cast<std::size_t>(index)].world;
    position = Point(w.tx, w.ty);
    return true;
}

float SkeletonAnimation::boneWorldRotation(const std::string& bone) const {
    const int index = rig_ ? rig_->data->findBone(bone) : -1;
    if (index < 0) return 0;
    rig_->pose->updateWorldTransforms();
    const AffineTransform& w = rig_->pose->bones()[static_cast<std::size_t>(index)].world;
    // The bone's x axis maps to (a, b), so (0, 1) gives 90 degrees. The result lies between -180
    // and 180, so whole turns are lost. An unknown bone gives 0, just like an unturned one.
    return static_cast<float>(std::atan2(w.b, w.a) * 180.0 / M_PI);
}

std::string SkeletonAnimation::slotAttachment(const std::string& slot) const {
    const int index = rig_ ? rig_->data->findSlot(slot) : -1;
    if (index < 0) return {};
    return rig_->pose->slots()[static_cast<std::size_t>(index)].attachmentName;
}

void SkeletonAnimation::update(float dt) {
    if (!rig_) return;
    rig_->state.update(double(dt) * timeScale_);
    // Applied after the clock has moved, so the pose that draw() reads belongs to the current
    // tick.
    rig_->state.apply(*rig_->pose);
}

void SkeletonAnimation::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    if (!rig_) return;
    skeleton::Skeleton& pose = *rig_->pose;
    pose.updateWorldTransforms();
    const Color3 tint = getColor();
    const float opacity = getOpacity() / 255.0f;
    const std::vector<skeleton::SlotData>& slotData = pose.data().slots;
    // Slots are painted in list order, later ones over earlier ones. The index is shared with
    // slotData, which names each slot's bone.
    for (std::size_t i = 0; i < pose.slots().size(); ++i) {
        const skeleton::Slot& slot = pose.slots()[i];
        if (!slot.attachment) continue;
        auto found = rig_->regions.find(slot.attachment);
        // Absent regions are those the atlas lacks or that lie outside their page; loading has
        // already logged them.
        if (found == rig_->regions.end()) continue;
        const skeleton::RegionAttachment& a = *slot.attachment;
        const skeleton::AtlasRegion& region = *found->second;
        const Texture* page = rig_->pages[static_cast<std::size_t>(region.page)].get();
        if (!page) continue;
        const skeleton::Bone& bone = pose.bones()[static_cast<std::size_t>(slotData[i].bone)];
        // Applies from right to left: the attachment is scaled, turned and offset within its bone,
        // then placed by the bone and last by the node.
        const AffineTransform toCanvas =
            nodeToCanvas * bone.world * AffineTransform::translation(a.x, a.y) *
            counterClockwise(a.rotation) * AffineTransform::scaling(a.scaleX, a.scaleY);
        // Node, slot and attachment colours multiply: a tint of 255 with 0.5 and 0.5 gives 0.25,
        // which becomes 64.
        const Color3 color(toByte(tint.r / 255.0f * slot.color.r * a.color.r),
                           toByte(tint.g / 255.0f * slot.color.g * a.color.g),
                           toByte(tint.b / 255.0f * slot.color.b * a.color.b));
        const uint8_t alpha = toByte(opacity * slot.color.a * a.color.a);
        if (alpha == 0) continue;
        // Centred on the origin so that the attachment's scale and rotation act about its middle.
        const Rect quad(-a.width / 2, -a.height / 2, a.width, a.height);
        if (page->isPlaceholder()) {
            // The page picture is missing: its stand-in covers the attachment.
            canvas.drawTextureInRect(
                *page, Rect(0, 0, float(page->pixelWidth()), float(page->pixelHeight())), quad,
                toCanvas, alpha, color);
            continue;
        }
        // Both sizes are divisors below. The check comes after the placeholder branch, which does
        // not need them.
        if (region.origWidth <= 0 || region.origHeight <= 0) continue;
        // The attachment's rectangle stands for the region's original size;
        // the packed part sits in it at its offset.
        const float sx = a.width / float(region.origWidth);
        // An attachment 50 high for an original height of 100 gives 0.5: a packed part 80 high is
        // drawn 40 high, and an offset of 10 becomes 5.
        const float sy = a.height / float(region.origHeight);
        const skeleton::AtlasPage& pageData =
            rig_->atlas.pages[static_cast<std::size_t>(region.page)];
        // Converts atlas units to pixels of the loaded picture. If the atlas says 1024 and the
        // picture is 512 wide, a region at x 200 is read from 100. Without a size in the atlas the
        // units are taken as pixels.
        const float kx = pageData.width > 0 ? float(page->pixelWidth()) / pageData.width : 1;
        const float ky = pageData.height > 0 ? float(page->pixelHeight()) / pageData.height : 1;
        const float w = float(region.width), h = float(region.height);
        const Point corner(quad.minX() + region.offsetX * sx, quad.minY() + region.offsetY * sy);
        if (!region.rotate) {
            canvas.drawTextureInRect(*page, Rect(region.x * kx, region.y * ky, w * kx, h * ky),
                                     Rect(corner.x, corner.y, w * sx, h * sy), toCanvas, alpha,
                                     color);
        } else {
            // On the page the region lies a quarter turn clockwise, h wide and
            // w high; this turns it back.
            const AffineTransform unturn{0, 1, -1, 0, w, 0};
            // unturn maps (x, y) to (w - y, x). With w 40 and h 100, (0, 0) goes to (40, 0) and
            // (100, 40) to (0, 100), so the lying picture fills the upright area, which is then
            // scaled and moved to its corner.
            const AffineTransform toRegion = toCanvas *
                                             AffineTransform::translation(corner.x, corner.y) *
                                             AffineTransform::scaling(sx, sy) * unturn;
            // The sides swap but the factors do not: h runs along the page's x axis here, so it
            // takes kx.
            canvas.drawTextureInRect(*page, Rect(region.x * kx, region.y * ky, h * kx, w * ky),
                                     Rect(0, 0, h, w), toRegion, alpha, color);
        }
    }
}

std::string SkeletonAnimation::describe() const {
    return "SkeletonAnimation \"" + jsonFile_ + "\"";
}

}  // namespace kestrel
