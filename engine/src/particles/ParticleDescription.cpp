/*
 * Turns a property list into a ParticleDescription. The two public entry points differ only in
 * where the list comes from; both pass it to read, which looks up each key through Fields and
 * fills a fresh description. The caller's object is assigned only after the list has been
 * accepted, so a failed read leaves it as it was. Keys that are absent or unusable do not fail the
 * read but take a default.
 */
#include "particles/ParticleDescription.h"

#include <cmath>
#include <cstdlib>

#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/PropertyList.h"
#include "kestrel/Value.h"

namespace kestrel::particles {
namespace {

// More than any description sensibly asks for; junk values beyond it would
// only exhaust memory.
constexpr int kParticleLimit = 20000;

// Typed look-ups over one dictionary. It keeps a reference, so the Value must outlive it; in read
// both last for the same call.
class Fields {
  public:
    explicit Fields(const Value& dict) : dict_(dict) {}

    bool has(const char* key) const { return dict_.has(key); }

    // Numbers may come as reals, integers, booleans or numeric strings; any
    // other kind, or a value that is not finite, counts as absent.
    float number(const char* key, float fallback = 0) const {
        const Value* item = dict_.find(key);
        if (!item) return fallback;
        double value = fallback;
        if (item->isNumber() || item->isBool()) {
            value = item->toDouble(fallback);
        } else if (item->isString()) {
            const char* text = item->asString().c_str();
            char* end = nullptr;
            value = std::strtod(text, &end);
            // strtod stops at the first character it cannot use, so "12px" gives 12; only text
            // with no number at its start falls back.
            if (end == text) value = fallback;
        }
        // strtod also accepts "nan" and "inf", which end here. The bound keeps the cast within a
        // float's range and leaves room for later arithmetic.
        if (!std::isfinite(value) || std::fabs(value) > 1e30) return fallback;
        return static_cast<float>(value);
    }

    // Two spellings are seen in the wild for some keys.
    float number(const char* key, const char* alternative, float fallback) const {
        // The alternative is tried only when the first key is absent. A first key that is present
        // but unusable gives the fallback.
        return has(key) ? number(key, fallback) : number(alternative, fallback);
    }

    std::string text(const char* key) const { return dict_.get(key).asString(); }

    Spread spread(const char* key, const char* varianceKey) const {
        return {number(key), number(varianceKey)};
    }

    ColorSpread color(const char* prefix) const {
        const std::string p = prefix;
        // Joins prefix and suffix into the full key, so "startColor" and "VarianceRed" look up
        // "startColorVarianceRed".
        auto n = [&](const char* suffix) { return number((p + suffix).c_str()); };
        ColorSpread c;
        c.r = n("Red");
        c.g = n("Green");
        c.b = n("Blue");
        c.a = n("Alpha");
        c.vr = n("VarianceRed");
        c.vg = n("VarianceGreen");
        c.vb = n("VarianceBlue");
        c.va = n("VarianceAlpha");
        return c;
    }

  private:
    const Value& dict_;
};

}  // namespace

bool ParticleDescription::load(const std::string& contentName, ParticleDescription& out,
                               std::string& error) {
    return read(PropertyList::readPath(Paths::contentPath(contentName), true), out, error);
}

bool ParticleDescription::parse(const std::string& bytes, ParticleDescription& out,
                                std::string& error) {
    return read(PropertyList::parse(bytes.data(), bytes.size(), true), out, error);
}

bool ParticleDescription::read(const PropertyList::Result& list, ParticleDescription& out,
                               std::string& error) {
    if (!list.ok()) {
        error = list.status == PropertyList::Status::Missing ? "the file is missing" : list.reason;
        return false;
    }
    const Fields f(list.value);
    ParticleDescription d;
    // Without a duration the system emits until it is stopped.
    d.duration = f.number("duration", -1);
    const float max = f.number("maxParticles");
    if (max > kParticleLimit) {
        KLOG("ParticleSystem: maxParticles %.0f is more than %d; using %d", max, kParticleLimit,
             kParticleLimit);
    }
    // The limit is applied while the value is still a float, so the cast cannot overflow an int:
    // 50000 becomes 20000, 12.7 becomes 12 and -5 becomes 0.
    d.maxParticles = max <= 0 ? 0 : static_cast<int>(std::fmin(max, float(kParticleLimit)));
    d.life = f.spread("particleLifespan", "particleLifespanVariance");
    d.angle = f.spread("angle", "angleVariance");
    d.speed = f.spread("speed", "speedVariance");
    d.gravity = Point(f.number("gravityx"), f.number("gravityy"));
    d.positionVariance =
        Point(f.number("sourcePositionVariancex"), f.number("sourcePositionVariancey"));
    d.startSize = f.spread("startParticleSize", "startParticleSizeVariance");
    d.finishSize.base = f.number("finishParticleSize", -1);
    d.finishSize.variance = f.number("finishParticleSizeVariance", "FinishParticleSizeVariance", 0);
    // An exact comparison works because -1 passes through number unchanged, and an absent key
    // yields the same -1.
    d.finishSizeIsStart = d.finishSize.base == -1;
    d.startColor = f.color("startColor");
    d.finishColor = f.color("finishColor");
    d.startSpin = f.spread("rotationStart", "rotationStartVariance");
    d.finishSpin = f.spread("rotationEnd", "rotationEndVariance");
    d.radialAcceleration = f.spread("radialAcceleration", "radialAccelVariance");
    d.tangentialAcceleration = f.spread("tangentialAcceleration", "tangentialAccelVariance");
    // The start radius comes from the "max" keys and the end radius from the "min" keys, whichever
    // is larger; a file with 100 and 0 draws its particles inwards.
    d.startRadius = f.spread("maxRadius", "maxRadiusVariance");
    d.endRadius = f.spread("minRadius", "minRadiusVariance");
    d.degreesPerSecond = f.spread("rotatePerSecond", "rotatePerSecondVariance");
    // Any value but 1, and an absent key, means gravity mode.
    d.mode = f.number("emitterType") == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    const float type = f.number("positionType");
    d.positionType = type == 1   ? PositionType::Relative
                     : type == 2 ? PositionType::Grouped
                                 : PositionType::Free;
    d.textureFileName = f.text("textureFileName");
    d.textureImageData = f.text("textureImageData");
    out = std::move(d);
    return true;
}

}  // namespace kestrel::particles
