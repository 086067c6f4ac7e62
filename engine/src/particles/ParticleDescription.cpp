#include "particles/ParticleDescription.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "kestrel/Log.h"
#include "kestrel/Paths.h"

namespace kestrel::particles {
namespace {

// More than any description sensibly asks for; junk values beyond it would
// only exhaust memory.
constexpr int kParticleLimit = 20000;

struct PlistOwner {
    plist_t node = nullptr;
    ~PlistOwner() {
        if (node) plist_free(node);
    }
};

class Fields {
public:
    explicit Fields(plist_t dict) : dict_(dict) {}

    bool has(const char* key) const { return plist_dict_get_item(dict_, key) != nullptr; }

    // Numbers may come as reals, integers, booleans or numeric strings; any
    // other kind, or a value that is not finite, counts as absent.
    float number(const char* key, float fallback = 0) const {
        plist_t item = plist_dict_get_item(dict_, key);
        if (!item) return fallback;
        double value = fallback;
        switch (plist_get_node_type(item)) {
            case PLIST_REAL:
                plist_get_real_val(item, &value);
                break;
            case PLIST_UINT: {
                uint64_t raw = 0;
                plist_get_uint_val(item, &raw);
                // Negative integers are kept as their two's complement.
                value = static_cast<double>(static_cast<int64_t>(raw));
                break;
            }
            case PLIST_BOOLEAN: {
                uint8_t b = 0;
                plist_get_bool_val(item, &b);
                value = b ? 1 : 0;
                break;
            }
            case PLIST_STRING: {
                const char* text = plist_get_string_ptr(item, nullptr);
                char* end = nullptr;
                value = text ? std::strtod(text, &end) : fallback;
                if (!text || end == text) value = fallback;
                break;
            }
            default:
                return fallback;
        }
        if (!std::isfinite(value) || std::fabs(value) > 1e30) return fallback;
        return static_cast<float>(value);
    }

    // Two spellings are seen in the wild for some keys.
    float number(const char* key, const char* alternative, float fallback) const {
        return has(key) ? number(key, fallback) : number(alternative, fallback);
    }

    std::string text(const char* key) const {
        plist_t item = plist_dict_get_item(dict_, key);
        if (!item || plist_get_node_type(item) != PLIST_STRING) return {};
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(item, &length);
        return value ? std::string(value, static_cast<std::size_t>(length)) : std::string();
    }

    Spread spread(const char* key, const char* varianceKey) const {
        return {number(key), number(varianceKey)};
    }

    ColorSpread color(const char* prefix) const {
        const std::string p = prefix;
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
    plist_t dict_;
};

}  // namespace

bool ParticleDescription::load(const std::string& contentName, ParticleDescription& out,
                               std::string& error) {
    std::ifstream in(Paths::contentPath(contentName), std::ios::binary);
    if (!in) {
        error = "the file is missing";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes, out, error);
}

bool ParticleDescription::parse(const std::string& bytes, ParticleDescription& out,
                                std::string& error) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return false;
    }
    PlistOwner root;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root.node);
    if (!root.node) {
        error = "it is not a property list";
        return false;
    }
    if (plist_get_node_type(root.node) != PLIST_DICT) {
        error = "its root is not a dictionary";
        return false;
    }
    const Fields f(root.node);
    ParticleDescription d;
    d.duration = f.number("duration", -1);
    const float max = f.number("maxParticles");
    if (max > kParticleLimit) {
        KLOG("ParticleSystem: maxParticles %.0f is more than %d; using %d", max, kParticleLimit,
             kParticleLimit);
    }
    d.maxParticles = max <= 0 ? 0 : static_cast<int>(std::fmin(max, float(kParticleLimit)));
    d.life = f.spread("particleLifespan", "particleLifespanVariance");
    d.angle = f.spread("angle", "angleVariance");
    d.speed = f.spread("speed", "speedVariance");
    d.gravity = Point(f.number("gravityx"), f.number("gravityy"));
    d.positionVariance =
        Point(f.number("sourcePositionVariancex"), f.number("sourcePositionVariancey"));
    d.startSize = f.spread("startParticleSize", "startParticleSizeVariance");
    d.finishSize.base = f.number("finishParticleSize", -1);
    d.finishSize.variance =
        f.number("finishParticleSizeVariance", "FinishParticleSizeVariance", 0);
    d.finishSizeIsStart = d.finishSize.base == -1;
    d.startColor = f.color("startColor");
    d.finishColor = f.color("finishColor");
    d.startSpin = f.spread("rotationStart", "rotationStartVariance");
    d.finishSpin = f.spread("rotationEnd", "rotationEndVariance");
    d.radialAcceleration = f.spread("radialAcceleration", "radialAccelVariance");
    d.tangentialAcceleration = f.spread("tangentialAcceleration", "tangentialAccelVariance");
    d.startRadius = f.spread("maxRadius", "maxRadiusVariance");
    d.endRadius = f.spread("minRadius", "minRadiusVariance");
    d.degreesPerSecond = f.spread("rotatePerSecond", "rotatePerSecondVariance");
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
