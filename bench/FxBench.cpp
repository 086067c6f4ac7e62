/*
 * Measures twelve particle systems in two ways: ticking the director, and drawing the scene into a
 * canvas. Both benchmarks build a Stage, which writes the particle description to a temporary
 * folder, loads the systems from it and ticks until they are full. The drawing loop never ticks,
 * so it draws the state reached by that warm-up.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kestrel/AutoreleasePool.h"
#include "kestrel/Canvas.h"
#include "kestrel/Director.h"
#include "kestrel/Log.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Paths.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

// The busiest screens hold a dozen systems of a few hundred particles each.
constexpr int kSystems = 12;

// A lifespan of 1.5 with a variance of 0.5 gives lives of 1 to 2 s, so the warm-up in Stage has to
// cover more than 2 s of particle time.
const char* kSpray = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>-1</real>
<key>maxParticles</key><real>300</real>
<key>particleLifespan</key><real>1.5</real>
<key>particleLifespanVariance</key><real>0.5</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
<key>speed</key><real>120</real><key>speedVariance</key><real>40</real>
<key>gravityy</key><real>-150</real>
<key>sourcePositionVariancex</key><real>20</real>
<key>startParticleSize</key><real>12</real><key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.4</real><key>startColorAlpha</key><real>1</real>
<key>finishColorAlpha</key><real>0</real>
</dict></plist>
)";

class Stage {
  public:
    Stage() {
        Log::setEchoToStderr(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        // mkdtemp writes the final name into the buffer it is given, so pattern holds the real
        // folder afterwards. The slash is added because file names are appended directly.
        if (mkdtemp(pattern.data())) folder_ = pattern + "/";
        std::ofstream(folder_ + "spray.plist") << kSpray;
        // The file must be written and the folder set before the systems are created, since they
        // ask for it by its bare name.
        Paths::setContentFolder(folder_);
        kestrel::testing::reset(Director::shared());
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
        for (int i = 0; i < kSystems; ++i) {
            ParticleSystem* system = ParticleSystem::create("spray.plist");
            // Spreads the systems diagonally from (60, 200) to (720, 640), inside the 768 by 1024
            // canvas used for drawing.
            system->setPosition(float(60 + 60 * i), float(200 + 40 * i));
            scene_->addChild(system);
        }
        // Full: every system has reached its steady count.
        for (int i = 0; i < 180; ++i) Director::shared().tick();
    }
    ~Stage() {
        kestrel::testing::reset(Director::shared());
        AutoreleasePool::drain();
        // With an error code, a folder that cannot be removed is passed over and does not throw
        // from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    Scene* scene() const { return scene_; }

  private:
    std::string folder_;
    Scene* scene_ = nullptr;
};

void BM_ParticleSimulation(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) Director::shared().tick();
    std::size_t particles = 0;
    // The cast holds because Stage adds nothing but particle systems to the scene. With 300
    // particles at most in each, the counter can reach 3600.
    for (Node* n : stage.scene()->getChildren())
        particles += static_cast<ParticleSystem*>(n)->particleCount();
    state.counters["particles"] = double(particles);
}
BENCHMARK(BM_ParticleSimulation)->Unit(benchmark::kMicrosecond);

void BM_ParticleDrawing(benchmark::State& state) {
    Stage stage;
    Canvas canvas(768, 1024);
    for (auto _ : state) {
        // Each pass starts from the same black canvas; the cost of clearing is part of the
        // measured time.
        canvas.clear(Color4(0, 0, 0, 255));
        stage.scene()->visit(canvas, AffineTransform::identity());
    }
    benchmark::DoNotOptimize(canvas.pixels()[0]);
}
BENCHMARK(BM_ParticleDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
