#pragma once
// Interpolation between two floats, 2D or 3D vectors by an easing mode, or
// by keyframed curves (one per component, or one for all; curves may
// overshoot, so these are not clamped).

#include "engine/math/Curve.h"
#include "engine/math/MathTypes.h"

namespace runmat {

enum class InterpolationMode { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, Wobble = 4 };

class Interpolator {
  public:
    static float Interpolate(float start, float end, float value, InterpolationMode mode);
    static eng::Vec2 Interpolate(eng::Vec2 start, eng::Vec2 end, float value,
                                 InterpolationMode mode);
    static eng::Vec3 Interpolate(eng::Vec3 start, eng::Vec3 end, float value,
                                 InterpolationMode mode);
    static eng::Vec2 Interpolate(eng::Vec2 start, eng::Vec2 end, float value,
                                 const eng::Curve& xCurve, const eng::Curve& yCurve);
    static eng::Vec3 Interpolate(eng::Vec3 start, eng::Vec3 end, float value,
                                 const eng::Curve& xCurve, const eng::Curve& yCurve,
                                 const eng::Curve& zCurve);
    static eng::Vec2 Interpolate(eng::Vec2 start, eng::Vec2 end, float value,
                                 const eng::Curve& curve);
    static eng::Vec3 Interpolate(eng::Vec3 start, eng::Vec3 end, float value,
                                 const eng::Curve& curve);
};

}  // namespace runmat
