#include "kestrel/TextureCache.h"

#include <set>
#include <unordered_map>

#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Ref.h"
#include "kestrel/Texture.h"

namespace kestrel {
namespace {
struct CacheState {
    std::unordered_map<std::string, RefPtr<Texture>> textures;
    // Outlives removeAllTextures: a picture that is still missing after the
    // cache is emptied has been reported already. Kept by path, so that a
    // different content folder reports its own faults.
    std::set<std::string> reported;
};
CacheState& state() {
    static CacheState s;
    return s;
}
}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    CacheState& s = state();
    auto found = s.textures.find(fileName);
    if (found != s.textures.end()) return found->second.get();
    const std::string path = Paths::contentPath(fileName);
    Image image;
    Texture* texture = nullptr;
    if (image.load(path)) texture = Texture::createWithImage(image, fileName);
    if (!texture) {
        if (s.reported.insert(path).second)
            KLOG("Cannot load the picture \"%s\" (%s); showing the placeholder instead",
                 fileName.c_str(), image.error().c_str());
        texture = Texture::createPlaceholder(fileName);
    }
    s.textures.emplace(fileName, texture);
    return texture;
}

Texture* TextureCache::textureForName(const std::string& fileName) const {
    const CacheState& s = state();
    auto found = s.textures.find(fileName);
    return found == s.textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeAllTextures() { state().textures.clear(); }

std::size_t TextureCache::count() const { return state().textures.size(); }

}  // namespace kestrel
