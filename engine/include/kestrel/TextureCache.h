#pragma once

#include <cstddef>
#include <string>

namespace kestrel {

class Texture;

// One shared texture per content file name while it is cached. A missing or
// corrupt picture gives the placeholder (cached under its name like any
// picture), logged once per name for the life of the process.
class TextureCache {
  public:
    static TextureCache& shared();
    // PNG or JPEG, by its exact file name under the content folder (blanks,
    // brackets, case and sub-folders kept). Never nothing; the cache holds
    // the reference.
    Texture* addImage(const std::string& fileName);
    // The cached texture of that name, or nothing.
    Texture* textureForName(const std::string& fileName) const;
    // Textures in use stay alive with their holders; later requests read the
    // files again.
    void removeAllTextures();
    // Drops textures that nothing but the cache holds, those used longest
    // ago first, until they take at most `keepBytes`. The director does this
    // after each scene change with kUnusedBudget, so a long game keeps the
    // pictures of the scenes on the stage and only the latest of the others
    // (a scene met again soon is built without reading them again).
    static constexpr std::size_t kUnusedBudget = 24u << 20;
    void removeUnusedTextures(std::size_t keepBytes = 0);
    std::size_t count() const;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

  private:
    TextureCache() = default;
};

}  // namespace kestrel
