#pragma once
// A settings asset: up to four keyframed tracks over normalised time, a
// length in seconds, hold times at both ends (first and last pose held) and
// a wrap mode. Its name is the clip's name within a player.

#include <string>

#include "engine/math/MathTypes.h"
#include "uikit/animation/AnimationTrack.h"

namespace runmat {

enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct SimpleAnimationClip {
    std::string name;
    WrapMode wrapMode = WrapMode::Default;
    float length = 1.0f;
    float holdAtStartTime = 0.0f;
    float holdAtEndTime = 0.0f;
    Vector3AnimationTrack positionTrack;
    Vector3AnimationTrack rotationTrack;
    Vector3AnimationTrack scaleTrack;
    FloatAnimationTrack opacityTrack;

    float animationLength() const;
    float GetAnimationTimePoint(float totalTime) const;
    eng::Vec3 GetPosition(float time) const;
    eng::Quat GetRotation(float time) const;
    eng::Vec3 GetScale(float time) const;
    float GetOpacity(float time) const;
};

}  // namespace runmat
