// Text atlases as the skeleton's atlas reader takes them.
#include <cstdlib>

#include "FuzzSupport.h"
#include "skeleton/TextureAtlas.h"

using namespace kestrel::skeleton;

// A refused text must come with an error message, and an accepted one must hold at least one page.
// A broken rule aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TextureAtlas atlas;
    std::string error;
    if (!TextureAtlas::parse(text, atlas, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (atlas.pages.empty()) std::abort();
    for (const AtlasRegion& r : atlas.regions) {
        if (r.page < 0 || std::size_t(r.page) >= atlas.pages.size()) std::abort();
        if (r.width < 0 || r.height < 0 || r.origWidth < 0 || r.origHeight < 0) std::abort();
        // Only asks that some region is found, so duplicate names pass.
        if (atlas.findRegion(r.name) == nullptr) std::abort();
    }
    return 0;
}
