// Pictures (PNG and JPEG) as they come from the content folder or a
// particle description's embedded data.
#include <cstdlib>

#include "FuzzSupport.h"
#include "kestrel/Image.h"
#include "kestrel/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    kestrel::Image image;
    const bool ok = image.loadFromMemory(data, size);
    if (ok) {
        // A picture that loads is whole and within the limits.
        if (image.empty() || image.width() > kestrel::Image::kMaxSide ||
            image.height() > kestrel::Image::kMaxSide ||
            image.rgba().size() != std::size_t(image.width()) * image.height() * 4)
            std::abort();
        if (!kestrel::Texture::createWithImage(image, "fuzz")) std::abort();
    } else if (!image.empty() || !image.rgba().empty() || image.error().empty()) {
        // A refusal leaves nothing behind and says why.
        std::abort();
    }
    fuzz::tearDownInput();
    return 0;
}
