/*
 * Holds the ordered textures of a frame animation and the delay between them, loading textures by
 * name through the shared cache when asked.
 */
#include "kestrel/Animation.h"

#include "kestrel/Log.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

namespace kestrel {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(const std::vector<std::string>& fileNames, float delayPerFrame) {
    Animation* animation = create();
    for (const std::string& name : fileNames) animation->addFrameWithFileName(name);
    animation->setDelayPerFrame(delayPerFrame);
    return animation;
}

void Animation::addFrameWithFileName(const std::string& fileName) {
    addFrame(TextureCache::shared().addImage(fileName));
}

// A null texture is skipped without leaving a gap, so later frames move down and indices may not
// match the list of file names.
void Animation::addFrame(Texture* texture) {
    if (!texture) {
        KLOG("An animation frame needs a picture; none added");
        return;
    }
    frames_.emplace_back(texture);
}

void Animation::setDelayPerFrame(float delay) {
    // The negated test also catches NaN.
    if (!(delay >= 0)) {
        KLOG("An animation's delay must not be negative (%f); it takes none", delay);
        delay = 0;
    }
    delay_ = delay;
}

// Returns null past the end.
Texture* Animation::getFrame(std::size_t index) const {
    return index < frames_.size() ? frames_[index].get() : nullptr;
}

}  // namespace kestrel
