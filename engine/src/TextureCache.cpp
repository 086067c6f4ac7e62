/*
 * Keeps loaded textures by file name, so that a picture is read once and then shared. All the
 * state sits in one function-local CacheState, and each entry holds a reference to its texture
 * plus the number of its last use. A picture that fails to load is cached as a placeholder under
 * the same name, so later requests do not try the file again until that entry is removed.
 */
#include "kestrel/TextureCache.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Ref.h"
#include "kestrel/Texture.h"

namespace kestrel {
namespace {
struct Cached {
    RefPtr<Texture> texture;
    std::uint64_t lastUse = 0;
};
std::size_t bytesOf(const Texture& texture) {
    return static_cast<std::size_t>(texture.pixelWidth()) *
           static_cast<std::size_t>(texture.pixelHeight()) * 4;
}
struct CacheState {
    std::unordered_map<std::string, Cached> textures;
    // Counts up on each addImage; a larger lastUse means a more recent request.
    std::uint64_t uses = 0;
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
    if (found != s.textures.end()) {
        found->second.lastUse = ++s.uses;
        return found->second.texture.get();
    }
    const std::string path = Paths::contentPath(fileName);
    Image image;
    Texture* texture = nullptr;
    if (image.load(path)) texture = Texture::createWithImage(image, fileName);
    if (!texture) {
        // insert reports true only for a path not seen before, so each missing path is logged
        // once.
        if (s.reported.insert(path).second)
            KLOG("Cannot load the picture \"%s\" (%s); showing the placeholder instead",
                 fileName.c_str(), image.error().c_str());
        texture = Texture::createPlaceholder(fileName);
    }
    s.textures.emplace(fileName, Cached{RefPtr<Texture>(texture), ++s.uses});
    return texture;
}

// A pure lookup: it neither loads the file nor refreshes lastUse, so it does not protect an entry
// from being dropped first.
Texture* TextureCache::textureForName(const std::string& fileName) const {
    const CacheState& s = state();
    auto found = s.textures.find(fileName);
    return found == s.textures.end() ? nullptr : found->second.texture.get();
}

// Textures referenced elsewhere live on, but a later addImage of the same name makes a separate
// object.
void TextureCache::removeAllTextures() { state().textures.clear(); }

void TextureCache::removeUnusedTextures(std::size_t keepBytes) {
    auto& textures = state().textures;
    // Only the cache holds these; the ones used longest ago go first.
    std::vector<std::pair<std::uint64_t, std::string>> unused;
    std::size_t unusedBytes = 0;
    for (const auto& [name, cached] : textures) {
        if (cached.texture->referenceCount() != 1) continue;
        unused.emplace_back(cached.lastUse, name);
        unusedBytes += bytesOf(*cached.texture);
    }
    std::sort(unused.begin(), unused.end());
    // With unused sizes of 400, 300 and 200 bytes, oldest first, and keepBytes 500, the total of
    // 900 falls to 500 after the first is dropped, and the loop stops. Textures in use count
    // neither towards the total nor the limit.
    for (const auto& entry : unused) {
        if (unusedBytes <= keepBytes) break;
        auto it = textures.find(entry.second);
        unusedBytes -= bytesOf(*it->second.texture);
        textures.erase(it);
    }
}

std::size_t TextureCache::count() const { return state().textures.size(); }

}  // namespace kestrel
