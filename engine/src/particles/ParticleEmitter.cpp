/*
 * Simulates one particle system. Each update emits the particles that have fallen due, then ages
 * all of them and removes the dead. Emission draws a particle's start values and turns its end
 * values into changes per second, so that advancing it needs little more than the mode from the
 * description. The random generator's state lives beside the particles, and neither a new
 * description nor a reset rewinds it; only seed does.
 */
#include "particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace kestrel::particles {
namespace {

constexpr float kDegrees = static_cast<float>(M_PI / 180.0);

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Applies the transform without its translation, so velocities and gravity turn and scale with the
// emitter but are not shifted by its position.
Point linear(const AffineTransform& t, Point v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

}  // namespace

// A maximum of 100 particles with a life of 2 s gives a rate of 50 a second. If either is zero the
// rate is 0 and update emits nothing.
void ParticleEmitter::setDescription(const ParticleDescription& description) {
    description_ = description;
    // The system replaces its particles as fast as they die.
    rate_ = description_.maxParticles > 0 && description_.life.base > 0
                ? float(description_.maxParticles) / description_.life.base
                : 0;
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(description_.maxParticles));
    reset();
}

void ParticleEmitter::seed(uint64_t seed) {
    // PCG32: small, fast and the same sequence everywhere.
    state_ = 0;
    // The generator needs an odd increment to run through its full period, hence the lowest bit is
    // set.
    increment_ = (seed << 1u) | 1u;
    next();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    next();
}

uint32_t ParticleEmitter::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for a 32-bit value, into 0 when the rotation is
    // 0.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

// The top 24 bits run from 0 to 16777215. Divided by 8388608 and lowered by 1, they give -1 for
// the smallest draw and just under 1 for the largest.
float ParticleEmitter::unit() {
    // 24 bits are all a float holds.
    return static_cast<float>(next() >> 8) / float(1u << 23) - 1.0f;
}

void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0;
    // The first particle is due at once, not a fraction of a second later.
    emitCounter_ = 1;
    particles_.clear();
}

void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleEmitter::update(float dt, const AffineTransform& emitterToParticles) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0)) return;
    const std::size_t max = static_cast<std::size_t>(description_.maxParticles);
    if (active_ && rate_ > 0) {
        // The counter stands still while the system is full, so no backlog builds up to burst out
        // when places come free. At a rate of 40, a step of 0.125 s after a reset adds 5 to the
        // initial 1, and six particles are emitted if there is room.
        if (particles_.size() < max) emitCounter_ += double(dt) * rate_;
        while (particles_.size() < max && emitCounter_ >= 1) {
            emit(emitterToParticles);
            // Counted down even when emit drops the particle for having no life, which is what
            // lets the loop end in that case.
            emitCounter_ -= 1;
        }
    }
    elapsed_ += dt;
    // Tested after emission, so a system of duration 0 still emits in its first step.
    if (active_ && description_.duration >= 0 && elapsed_ >= description_.duration) stop();

    // Particles emitted in this step are advanced by the whole of it too.
    for (Particle& p : particles_) advance(p, dt);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());
}

void ParticleEmitter::emit(const AffineTransform& toParticles) {
    const ParticleDescription& d = description_;
    const float life = d.life.base + d.life.variance * unit();
    // Every draw is made in a fixed order, whatever the particle turns out to
    // be, so that one sequence always gives the same system.
    const Point local(d.positionVariance.x * unit(), d.positionVariance.y * unit());
    const float sr = clamp01(d.startColor.r + d.startColor.vr * unit());
    const float sg = clamp01(d.startColor.g + d.startColor.vg * unit());
    const float sb = clamp01(d.startColor.b + d.startColor.vb * unit());
    const float sa = clamp01(d.startColor.a + d.startColor.va * unit());
    const float er = clamp01(d.finishColor.r + d.finishColor.vr * unit());
    const float eg = clamp01(d.finishColor.g + d.finishColor.vg * unit());
    const float eb = clamp01(d.finishColor.b + d.finishColor.vb * unit());
    const float ea = clamp01(d.finishColor.a + d.finishColor.va * unit());
    const float startSize = std::max(0.0f, d.startSize.base + d.startSize.variance * unit());
    const float finishDraw = d.finishSize.base + d.finishSize.variance * unit();
    const float finishSize = d.finishSizeIsStart ? startSize : std::max(0.0f, finishDraw);
    const float startSpin = d.startSpin.base + d.startSpin.variance * unit();
    const float finishSpin = d.finishSpin.base + d.finishSpin.variance * unit();
    const float angle = (d.angle.base + d.angle.variance * unit()) * kDegrees;
    const float speed = d.speed.base + d.speed.variance * unit();
    const float radial = d.radialAcceleration.base + d.radialAcceleration.variance * unit();
    const float tangential =
        d.tangentialAcceleration.base + d.tangentialAcceleration.variance * unit();
    const float startRadius = d.startRadius.base + d.startRadius.variance * unit();
    const float endRadius = d.endRadius.base + d.endRadius.variance * unit();
    const float turn = d.degreesPerSecond.base + d.degreesPerSecond.variance * unit();
    // Leaving only after the draws means a dropped particle uses up the same 22 numbers as a kept
    // one. It also keeps the divisions by life below from dividing by zero.
    if (!(life > 0)) return;

    // Sizes and accelerations follow the emitter's scale into the particles'
    // space.
    const float scale = std::sqrt(std::fabs(toParticles.determinant()));
    Particle p;
    p.timeToLive = life;
    p.origin = toParticles.apply(Point());
    p.position = toParticles.apply(local);
    p.r = sr;
    p.g = sg;
    p.b = sb;
    p.a = sa;
    // Changes are per second: a channel going from 1 to 0 over 4 s gets -0.25.
    p.dr = (er - sr) / life;
    p.dg = (eg - sg) / life;
    p.db = (eb - sb) / life;
    p.da = (ea - sa) / life;
    p.size = startSize * scale;
    p.deltaSize = (finishSize - startSize) * scale / life;
    p.spin = startSpin;
    p.deltaSpin = (finishSpin - startSpin) / life;
    if (d.mode == EmitterMode::Gravity) {
        p.velocity = linear(toParticles, Point(std::cos(angle), std::sin(angle)) * speed);
        p.gravity = linear(toParticles, d.gravity);
        p.radialAcceleration = radial * scale;
        p.tangentialAcceleration = tangential * scale;
    } else {
        p.angle = angle;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        // From here on the field holds radians per second, despite its name; 180 degrees become
        // about 3.14.
        p.degreesPerSecond = turn * kDegrees;
        // The orientation is copied so that the circle keeps the shape it had at emission, even if
        // the emitter turns later.
        p.basisA = toParticles.a;
        p.basisB = toParticles.b;
        p.basisC = toParticles.c;
        p.basisD = toParticles.d;
        // Radius mode places particles on their circle; the emission spread
        // only moves the circle's centre.
        p.origin = p.position;
        // The minus signs put angle 0 on the -x side of the centre. The formula must match the one
        // in advance, or the particle would jump in its first step.
        p.position =
            p.origin +
            Point(p.basisA * -std::cos(angle) * p.radius + p.basisC * -std::sin(angle) * p.radius,
                  p.basisB * -std::cos(angle) * p.radius + p.basisD * -std::sin(angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    // A dead particle is left unmoved, as update removes it right afterwards.
    if (p.timeToLive <= 0) return;
    if (description_.mode == EmitterMode::Gravity) {
        Point radial = p.position - p.origin;
        const float length = std::hypot(radial.x, radial.y);
        // A particle exactly on its origin has no outward direction; the zero vector avoids a
        // division by zero and leaves only gravity to act.
        radial = length > 0 ? radial * (1.0f / length) : Point();
        // The outward direction turned by a quarter: (1, 0) becomes (0, 1).
        const Point tangential(-radial.y, radial.x);
        const Point acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + p.gravity;
        // The velocity changes first, so the position already moves with the new one; swapping the
        // two lines would change every path.
        p.velocity = p.velocity + acceleration * dt;
        p.position = p.position + p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        const float x = -std::cos(p.angle) * p.radius, y = -std::sin(p.angle) * p.radius;
        p.position = p.origin + Point(p.basisA * x + p.basisC * y, p.basisB * x + p.basisD * y);
    }
    // The last step before death may overshoot through rounding, so channels are held within 0..1.
    p.r = clamp01(p.r + p.dr * dt);
    p.g = clamp01(p.g + p.dg * dt);
    p.b = clamp01(p.b + p.db * dt);
    p.a = clamp01(p.a + p.da * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.spin += p.deltaSpin * dt;
}

}  // namespace kestrel::particles
