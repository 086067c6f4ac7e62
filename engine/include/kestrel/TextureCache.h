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
    std::size_t count() const;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

  private:
    TextureCache() = default;
};

}  // namespace kestrel
