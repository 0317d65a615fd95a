/*
 * Turns a progress value into a point between a start and an end. The float form computes its
 * easing here, the vector forms by mode share ByMode, which hands over to Mathfx, and the forms
 * with a single curve pass it on as the curve of every component.
 */
#include "uikit/animation/Interpolator.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "uikit/animation/Mathfx.h"

namespace runmat {

using eng::Mathf;

float Interpolator::Interpolate(float s, float e, float value, InterpolationMode mode) {
    // A quarter turn over the range 0..1: at 0.5 EaseIn gives about 0.29 and EaseOut about 0.71.
    float a = value * Mathf::PI * 0.5f;
    float t = value;
    switch (mode) {
        case InterpolationMode::EaseIn:
            t = 1.0f - std::cos(a);
            break;
        case InterpolationMode::EaseOut:
            t = std::sin(a);
            break;
        case InterpolationMode::EaseInOut:
            t = value * value * (3.0f - 2.0f * value);
            break;
        case InterpolationMode::Wobble:
            // Returned directly, because the clamp below would cut off the overshoot.
            return Mathfx::Berp(s, e, value);
        case InterpolationMode::Linear:
            break;
    }
    return s + (e - s) * Mathf::Clamp01(t);
}

namespace {
template <class V>
V ByMode(V s, V e, float value, InterpolationMode mode) {
    switch (mode) {
        case InterpolationMode::EaseIn:
            return Mathfx::Coserp(s, e, value);
        case InterpolationMode::EaseOut:
            return Mathfx::Sinerp(s, e, value);
        case InterpolationMode::EaseInOut:
            return Mathfx::Hermite(s, e, value);
        case InterpolationMode::Wobble:
            return Mathfx::Berp(s, e, value);
        case InterpolationMode::Linear:
            break;
    }
    // Linear: a value of 1.5 is held at the end, not carried past it.
    return s + (e - s) * Mathf::Clamp01(value);
}
}  // namespace

eng::Vec2 Interpolator::Interpolate(eng::Vec2 s, eng::Vec2 e, float v, InterpolationMode mode) {
    return ByMode(s, e, v, mode);
}

eng::Vec3 Interpolator::Interpolate(eng::Vec3 s, eng::Vec3 e, float v, InterpolationMode mode) {
    return ByMode(s, e, v, mode);
}

eng::Vec2 Interpolator::Interpolate(eng::Vec2 s, eng::Vec2 e, float v, const eng::Curve& x,
                                    const eng::Curve& y) {
    // A curve yields the fraction of the way, not the coordinate: from 10 to 20, a curve value of
    // 1.2 gives 22.
    return {s.x + (e.x - s.x) * x.Evaluate(v), s.y + (e.y - s.y) * y.Evaluate(v)};
}

eng::Vec3 Interpolator::Interpolate(eng::Vec3 s, eng::Vec3 e, float v, const eng::Curve& x,
                                    const eng::Curve& y, const eng::Curve& z) {
    return {s.x + (e.x - s.x) * x.Evaluate(v), s.y + (e.y - s.y) * y.Evaluate(v),
            s.z + (e.z - s.z) * z.Evaluate(v)};
}

eng::Vec2 Interpolator::Interpolate(eng::Vec2 s, eng::Vec2 e, float v, const eng::Curve& c) {
    return Interpolate(s, e, v, c, c);
}

eng::Vec3 Interpolator::Interpolate(eng::Vec3 s, eng::Vec3 e, float v, const eng::Curve& c) {
    return Interpolate(s, e, v, c, c, c);
}

}  // namespace runmat
