#pragma once

namespace kestrel {

// Linear interpolation that gives exactly b at t == 1, which a + (b - a) * t
// does not always do in floating point.
inline float lerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }

}  // namespace kestrel
