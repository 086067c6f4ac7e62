#pragma once

#include <string>

#include "kestrel/Geometry.h"
#include "kestrel/PropertyList.h"

namespace kestrel::particles {

// A value with its symmetric spread: base + variance * r, r in [-1, 1].
struct Spread {
    float base = 0;
    float variance = 0;
};

struct ColorSpread {
    float r = 0, g = 0, b = 0, a = 0;
    float vr = 0, vg = 0, vb = 0, va = 0;
};

enum class EmitterMode { Gravity, Radius };

// Where emitted particles live: in the world (they stay where they were
// emitted), in the parent's space (they move with the parent, not with the
// emitter), or in the system's own space (they move with the emitter).
enum class PositionType { Free, Relative, Grouped };

// Everything a particle description file says about a system.
struct ParticleDescription {
    // Negative: emits until stopped.
    float duration = -1;
    int maxParticles = 0;
    Spread life;
    Spread angle;  // degrees, counter-clockwise from +x
    Spread speed;
    Point gravity;
    Point positionVariance;
    Spread startSize;
    Spread finishSize;
    // A finish size of -1 keeps each particle at its start size.
    bool finishSizeIsStart = false;
    ColorSpread startColor;
    ColorSpread finishColor;
    Spread startSpin;
    Spread finishSpin;
    Spread radialAcceleration;
    Spread tangentialAcceleration;
    // Radius mode: particles circle the emitter from the start radius to the
    // end radius.
    Spread startRadius;
    Spread endRadius;
    Spread degreesPerSecond;
    EmitterMode mode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;
    std::string textureFileName;
    // Base64 of a (usually gzip'd) picture file.
    std::string textureImageData;

    // Reads a property-list file of the content folder. False, with the reason
    // in `error`, when it is missing or is not a dictionary.
    static bool load(const std::string& contentName, ParticleDescription& out, std::string& error);
    // The same from the bytes of a property list (XML or binary).
    static bool parse(const std::string& bytes, ParticleDescription& out, std::string& error);

  private:
    static bool read(const PropertyList::Result& list, ParticleDescription& out,
                     std::string& error);
};

}  // namespace kestrel::particles
