/*
 * Ties a particle emitter to the node tree: it loads a description, finds a picture, steps the
 * simulation in update and draws the particles as squares. Particles are stored in one of three
 * coordinate spaces, and particleSpace supplies the transform that both update and draw rely on.
 * If the description cannot be read, loaded_ stays false and the node remains usable but shows
 * nothing.
 */
#include "kestrel/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "kestrel/Canvas.h"
#include "kestrel/Image.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"
#include "particles/PackedImage.h"
#include "particles/ParticleEmitter.h"

namespace kestrel {
namespace {

// One state serves all systems, so a system's seed depends on how many were seeded before it. The
// fixed start makes runs with the same order of creation repeat.
uint64_t& seedSequence() {
    static uint64_t state = 0x6b657374726c3031ULL;
    return state;
}

// splitmix64: spreads consecutive states into unrelated seeds.
uint64_t nextSystemSeed() {
    uint64_t z = (seedSequence() += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Clamps before scaling, so 1.2 gives 255 and -0.1 gives 0. A value of 0.5 becomes 127.5, which
// rounds to 128.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, unit)) * 255.0f));
}

// Keeps the slash so that a file name can be appended directly: "fx/fire" gives "fx/", and a name
// without a slash gives an empty string.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

struct ParticleSystem::Simulation {
    particles::ParticleEmitter emitter;
    RefPtr<Texture> texture;
};

ParticleSystem::ParticleSystem() : sim_(std::make_unique<Simulation>()) {}

// Defined here because unique_ptr needs the complete Simulation type to delete it.
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    return createAutoreleased<ParticleSystem>(&ParticleSystem::initWithFile, descriptionFile);
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    // Separate seeds keep two systems made from the same file from moving alike.
    sim_->emitter.seed(nextSystemSeed());
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& descriptionFile) {
    if (!init()) return false;
    file_ = descriptionFile;
    particles::ParticleDescription description;
    std::string error;
    if (!particles::ParticleDescription::load(descriptionFile, description, error)) {
        // The game goes on with a system that shows nothing.
        KLOG("ParticleSystem: cannot read \"%s\": %s", descriptionFile.c_str(), error.c_str());
        sim_->emitter.stop();
        return true;
    }
    loaded_ = true;
    sim_->emitter.setDescription(description);
    positionType_ =
        description.positionType == particles::PositionType::Relative  ? PositionType::Relative
        : description.positionType == particles::PositionType::Grouped ? PositionType::Grouped
                                                                       : PositionType::Free;
    // Must come after file_ and the emitter's description are set, as it reads both.
    loadTexture();
    return true;
}

// Tries a file beside the description, a file by the plain name, the embedded data and last the
// cache's placeholder. Embedded data ends the search even when it cannot be used. With neither a
// name nor data the texture stays null, and draw fills plain squares.
void ParticleSystem::loadTexture() {
    const particles::ParticleDescription& d = sim_->emitter.description();
    if (!d.textureFileName.empty()) {
        // A picture next to the description comes first, then one by the
        // plain name.
        const std::string beside = folderOf(file_) + d.textureFileName;
        const std::string* found = nullptr;
        if (Paths::contentExists(beside))
            found = &beside;
        else if (Paths::contentExists(d.textureFileName))
            found = &d.textureFileName;
        if (found) {
            sim_->texture = TextureCache::shared().addImage(*found);
            return;
        }
    }
    if (!d.textureImageData.empty()) {
        std::vector<uint8_t> bytes;
        std::string error;
        Image image;
        if (!particles::PackedImage::unpack(d.textureImageData, bytes, error)) {
            KLOG("ParticleSystem: \"%s\": %s", file_.c_str(), error.c_str());
        } else if (!image.loadFromMemory(bytes.data(), bytes.size())) {
            KLOG("ParticleSystem: \"%s\": the embedded picture cannot be decoded: %s",
                 file_.c_str(), image.error().c_str());
        } else {
            // Made directly and not through TextureCache, so each system unpacks its own copy.
            sim_->texture = Texture::createWithImage(image, file_ + "#textureImageData");
            if (sim_->texture) return;
        }
        sim_->texture = Texture::createPlaceholder(file_ + "#textureImageData");
        return;
    }
    if (!d.textureFileName.empty()) {
        // Neither the file nor embedded data: the cache logs it and hands out
        // its placeholder.
        sim_->texture = TextureCache::shared().addImage(d.textureFileName);
    }
}

void ParticleSystem::resetSystem() {
    // The guard keeps a system without a description stopped.
    if (loaded_) sim_->emitter.reset();
}

void ParticleSystem::stopSystem() { sim_->emitter.stop(); }

bool ParticleSystem::isActive() const { return loaded_ && sim_->emitter.active(); }

std::size_t ParticleSystem::particleCount() const { return sim_->emitter.particles().size(); }

float ParticleSystem::elapsed() const { return sim_->emitter.elapsed(); }

float ParticleSystem::duration() const { return sim_->emitter.description().duration; }

unsigned ParticleSystem::maxParticles() const {
    return static_cast<unsigned>(sim_->emitter.description().maxParticles);
}

float ParticleSystem::emissionRate() const { return sim_->emitter.emissionRate(); }

Texture* ParticleSystem::texture() const { return sim_->texture.get(); }

std::vector<ParticleSystem::ParticleState> ParticleSystem::particles() const {
    std::vector<ParticleState> states;
    states.reserve(particleCount());
    for (const particles::Particle& p : sim_->emitter.particles()) {
        ParticleState s;
        s.position = p.position;
        s.size = p.size;
        s.rotation = p.spin;
        s.color = Color4(toByte(p.r), toByte(p.g), toByte(p.b), toByte(p.a));
        s.timeToLive = p.timeToLive;
        states.push_back(s);
    }
    return states;
}

// Systems created afterwards get repeatable seeds; existing ones keep theirs.
void ParticleSystem::seedNewSystems(uint64_t seed) { seedSequence() = seed; }

void ParticleSystem::setRandomSeed(uint64_t seed) { sim_->emitter.seed(seed); }

// Gives the transform from the node to the space in which particles are stored: the node itself
// for Grouped, its parent for Relative, the world for Free. False means that it has no inverse, so
// draw could not bring stored positions back to the node.
bool ParticleSystem::particleSpace(AffineTransform& toParticles) const {
    switch (positionType_) {
        case PositionType::Grouped:
            toParticles = AffineTransform::identity();
            return true;
        case PositionType::Relative:
            toParticles = nodeToParentTransform();
            break;
        case PositionType::Free:
            toParticles = nodeToWorldTransform();
            break;
    }
    return toParticles.invertible();
}

void ParticleSystem::update(float dt) {
    if (!loaded_) return;
    AffineTransform toParticles;
    particleSpace(toParticles);
    sim_->emitter.update(dt, toParticles);
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& nodeToCanvas) {
    const std::vector<particles::Particle>& list = sim_->emitter.particles();
    if (list.empty()) return;
    AffineTransform toParticles;
    if (!particleSpace(toParticles)) return;
    // Leads from particle space back to the node and on to the canvas. If a Free system moves from
    // x 100 to 150, a particle stored at 100 becomes -50 in the node and so still appears at 100,
    // left behind by the move.
    const AffineTransform particlesToCanvas = nodeToCanvas * toParticles.inverse();
    const Texture* texture = sim_->texture.get();
    const Rect source =
        texture ? Rect(0, 0, float(texture->pixelWidth()), float(texture->pixelHeight())) : Rect();
    const float opacity = getOpacity() / 255.0f;
    const Color3 tint = getColor();
    for (const particles::Particle& p : list) {
        // Written as a negation so that a NaN size is dropped too; a test for p.size <= 0 would
        // let it through.
        if (!(p.size > 0) || p.a <= 0) continue;
        const AffineTransform toCanvas = particlesToCanvas *
                                         AffineTransform::translation(p.position.x, p.position.y) *
                                         AffineTransform::rotationClockwise(p.spin);
        // Centred on zero, so the spin turns the particle about its own middle before the
        // translation puts it in place.
        const Rect quad(-p.size / 2, -p.size / 2, p.size, p.size);
        // Particle colour and node tint multiply: a red of 0.5 under a tint of 128 gives about
        // 0.251, which is stored as 64.
        const Color3 color(toByte(p.r * tint.r / 255.0f), toByte(p.g * tint.g / 255.0f),
                           toByte(p.b * tint.b / 255.0f));
        const uint8_t alpha = toByte(p.a * opacity);
        if (texture)
            canvas.drawTextureInRect(*texture, source, quad, toCanvas, alpha, color);
        else
            canvas.fillRect(quad, toCanvas, Color4(color.r, color.g, color.b, alpha));
    }
}

std::string ParticleSystem::describe() const { return "ParticleSystem \"" + file_ + "\""; }

}  // namespace kestrel
