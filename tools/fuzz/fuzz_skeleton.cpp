// A skeleton node made from a skeleton file and its atlas, every animation
// played on two tracks and the pose drawn. The input is the JSON text, a NUL
// byte, then the atlas text.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "kestrel/Canvas.h"
#include "kestrel/SkeletonAnimation.h"

using namespace kestrel;

namespace {

void once() {
    static bool done = false;
    if (done) return;
    done = true;
    // The real atlases name these pages.
    for (const char* page : {"Girl 1.png", "Girl 2.png", "Back_Side.png"})
        fuzz::copyRealContent(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    once();
    const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const std::size_t jsonSize = split ? std::size_t(split - data) : size;
    fuzz::writeContent("fuzz.json", data, jsonSize);
    fuzz::writeContent("fuzz.atlas", split ? split + 1 : data + size,
                       split ? size - jsonSize - 1 : 0);
    {
        RefPtr<SkeletonAnimation> node(
            SkeletonAnimation::createWithFile("fuzz.json", "fuzz.atlas"));
        if (!node) std::abort();
        const AffineTransform toCanvas =
            AffineTransform::translation(32, 4) * AffineTransform::scaling(0.1f, 0.1f);
        Canvas canvas(64, 64);
        const std::vector<std::string> names = node->animationNames();
        for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
            node->setAnimation(0, names[i], i % 2 == 0);
            node->addAnimation(1, names[(i + 1) % names.size()], true, 0.25f);
            node->addAnimation(0, names[i], false, 0);
            for (float dt : {0.0f, 1.0f / 60, 0.4f, 1.5f, 1.0f / 60}) node->update(dt);
            node->draw(canvas, toCanvas);
            Point at;
            node->bonePosition("root", at);
        }
        node->setToSetupPose();
        node->draw(canvas, toCanvas);
        canvas.pixels();
    }
    fuzz::tearDownInput();
    return 0;
}
