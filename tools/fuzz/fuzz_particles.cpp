// Particle descriptions: the file read into a system, which then emits,
// moves and draws its particles for a few frames.
#include <cstdlib>

#include "FuzzSupport.h"
#include "kestrel/Canvas.h"
#include "kestrel/ParticleSystem.h"
#include "particles/ParticleDescription.h"

using namespace kestrel;

namespace {

// The static flag outlives a single input, so the picture is copied on the first call in a process
// and later inputs skip the file work.
void once() {
    static bool done = false;
    if (done) return;
    done = true;
    // The content's particles name this picture.
    fuzz::copyRealContent("particle_dot.png");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    once();
    {
        // The bytes go through the parser alone first. A refusal is fine, but it must come with a
        // reason.
        particles::ParticleDescription description;
        std::string error;
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        if (!particles::ParticleDescription::parse(bytes, description, error) && error.empty())
            std::abort();
    }
    fuzz::writeContent("fuzz.plist", data, size);
    {
        // This block ends before tearDownInput, so the system and canvas are gone by then. create
        // must return a system even when the description was refused.
        RefPtr<ParticleSystem> system(ParticleSystem::create("fuzz.plist"));
        if (!system) std::abort();
        system->setPosition(Point(32, 32));
        Canvas canvas(64, 64);
        // The steps add up to 2.55 seconds.
        const float steps[] = {1.0f / 60, 1.0f / 60, 0.5f, 1.0f / 60, 2.0f};
        for (float dt : steps) system->update(dt);
        system->draw(canvas, AffineTransform::identity());
        canvas.pixels();
        system->resetSystem();
        system->update(1.0f / 60);
        system->stopSystem();
        system->update(1.0f / 60);
    }
    fuzz::tearDownInput();
    return 0;
}
