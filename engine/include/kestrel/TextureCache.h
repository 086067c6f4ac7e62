#pragma once

#include <cstddef>
#include <string>

namespace kestrel {

class Texture;

// One shared texture per content file name while it is cached. A missing or
// corrupt picture gives the placeholder, logged once per name.
class TextureCache {
public:
    static TextureCache& shared();
    // PNG or JPEG, by its exact file name under the content folder.
    Texture* addImage(const std::string& fileName);
    Texture* textureForName(const std::string& fileName) const;
    // Textures in use stay alive with their sprites; later requests read the
    // files again.
    void removeAllTextures();
    std::size_t count() const;

private:
    TextureCache() = default;
};

}  // namespace kestrel
