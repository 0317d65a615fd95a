/*
 * Each easing bends the progress first and then blends between the two ends with the result.
 */
#include "uikit/animation/Mathfx.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace runmat {

using eng::Mathf;

float Mathfx::Hermite(float s, float e, float v) {
    return Mathf::Lerp(s, e, v * v * (3.0f - 2.0f * v));
}

float Mathfx::Sinerp(float s, float e, float v) {
    return Mathf::Lerp(s, e, std::sin(v * Mathf::PI * 0.5f));
}

float Mathfx::Coserp(float s, float e, float v) {
    return Mathf::Lerp(s, e, 1.0f - std::cos(v * Mathf::PI * 0.5f));
}

float Mathfx::Berp(float s, float e, float value) {
    // Above 1 the base 1 - v would be negative and pow would return NaN; at exactly 1 the result
    // is e.
    float v = Mathf::Clamp01(value);
    v = (std::sin(v * Mathf::PI * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
        (1.0f + 1.2f * (1.0f - v));
    return s + (e - s) * v;
}

}  // namespace runmat
