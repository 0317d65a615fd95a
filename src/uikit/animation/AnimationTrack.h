#pragma once
// Keyframed tracks of a simple animation clip, read at a normalised time
// (time / length): a float track (opacity) and a 3D vector track (position,
// Euler rotation in degrees, scale) whose axes may be locked to the x curve.

#include "engine/math/Curve.h"
#include "engine/math/MathTypes.h"

namespace runmat {

template <class T>
class AnimationTrack {
  public:
    virtual ~AnimationTrack() = default;
    bool ignore = false;
    virtual bool HasKeys() const { return !ignore; }
    virtual T Evaluate(float time, float animationLength) const = 0;
};

class FloatAnimationTrack : public AnimationTrack<float> {
  public:
    eng::Curve animationCurve;
    bool HasKeys() const override {
        return AnimationTrack::HasKeys() && animationCurve.length() > 0;
    }
    float Evaluate(float time, float length) const override {
        return animationCurve.Evaluate(time / length);
    }
};

class Vector3AnimationTrack : public AnimationTrack<eng::Vec3> {
  public:
    eng::Curve xCurve, yCurve, zCurve;
    bool lockAxes = false;
    bool HasKeys() const override {
        if (!AnimationTrack::HasKeys()) return false;
        if (lockAxes) return xCurve.length() > 0;
        return xCurve.length() > 0 || yCurve.length() > 0 || zCurve.length() > 0;
    }
    eng::Vec3 Evaluate(float time, float length) const override {
        float t = time / length;
        if (lockAxes) return eng::Vec3(xCurve.Evaluate(t));
        return {xCurve.Evaluate(t), yCurve.Evaluate(t), zCurve.Evaluate(t)};
    }
};

}  // namespace runmat
