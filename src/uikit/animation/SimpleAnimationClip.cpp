/*
 * Reads a clip's tracks at a time in seconds, after cutting out the holds at both ends.
 */
#include "uikit/animation/SimpleAnimationClip.h"

#include <algorithm>

#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"

namespace runmat {

float SimpleAnimationClip::animationLength() const {
    // The floor keeps the tracks from dividing by zero when the holds fill the whole length.
    return std::max(length - (holdAtStartTime + holdAtEndTime), 0.001f);
}

float SimpleAnimationClip::GetAnimationTimePoint(float totalTime) const {
    // Length 4 with holds of 1 each: time 2 is halfway from 1 to 3, giving 1 of 2 seconds.
    return eng::Mathf::InverseLerp(holdAtStartTime, length - holdAtEndTime, totalTime) *
           animationLength();
}

eng::Vec3 SimpleAnimationClip::GetPosition(float time) const {
    return positionTrack.Evaluate(GetAnimationTimePoint(time), animationLength());
}

eng::Quat SimpleAnimationClip::GetRotation(float time) const {
    return eng::Euler::FromEuler(
        rotationTrack.Evaluate(GetAnimationTimePoint(time), animationLength()));
}

eng::Vec3 SimpleAnimationClip::GetScale(float time) const {
    return scaleTrack.Evaluate(GetAnimationTimePoint(time), animationLength());
}

float SimpleAnimationClip::GetOpacity(float time) const {
    return opacityTrack.Evaluate(GetAnimationTimePoint(time), animationLength());
}

}  // namespace runmat
