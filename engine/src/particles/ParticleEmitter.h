#pragma once

#include <cstdint>
#include <vector>

#include "kestrel/Geometry.h"
#include "particles/ParticleDescription.h"

namespace kestrel::particles {

struct Particle {
    Point position;  // in the space the particles live in
    Point origin;    // where the emitter stood when it was emitted
    Point velocity;
    Point gravity;
    float radialAcceleration = 0;
    float tangentialAcceleration = 0;
    // Radius mode: the angle (radians) and radius about the origin, and the
    // emitter's orientation at emission.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    float basisA = 1, basisB = 0, basisC = 0, basisD = 1;
    float r = 0, g = 0, b = 0, a = 0;
    float dr = 0, dg = 0, db = 0, da = 0;
    float size = 0, deltaSize = 0;
    float spin = 0, deltaSpin = 0;
    float timeToLive = 0;
};

// The simulation of one system, independent of the scene graph. Each tick the
// owner hands in the transform from the system's own space to the space its
// particles live in.
class ParticleEmitter {
  public:
    void setDescription(const ParticleDescription& description);
    const ParticleDescription& description() const { return description_; }
    void seed(uint64_t seed);

    void update(float dt, const AffineTransform& emitterToParticles);
    // Emission starts again from the beginning; living particles go.
    void reset();
    // Emission ends; living particles live out their lives.
    void stop();

    bool active() const { return active_; }
    float elapsed() const { return static_cast<float>(elapsed_); }
    float emissionRate() const { return rate_; }
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    float unit();  // [-1, 1]
    uint32_t next();
    void emit(const AffineTransform& toParticles);
    void advance(Particle& p, float dt) const;

    ParticleDescription description_;
    std::vector<Particle> particles_;
    float rate_ = 0;
    double emitCounter_ = 0;
    double elapsed_ = 0;
    bool active_ = false;
    uint64_t state_ = 0x853c49e6748fea9bULL;
    uint64_t increment_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace kestrel::particles
