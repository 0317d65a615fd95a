/*
 * Clamps, interpolates, wraps and damps scalars, with the larger helpers built from the smaller
 * ones. Repeat underlies PingPong and DeltaAngle, and DeltaAngle in turn lets LerpAngle and
 * MoveTowardsAngle take the shorter way round the circle. Nothing is kept between calls:
 * SmoothDamp's velocity lives with the caller.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: from 350 to 10 at t = 0.5 the delta is 20 and the answer is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::Repeat(float t, float length) {
    // Written as a negation so that a NaN length also returns 0.
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t; keep it in range.
    if (wrapped >= length) return 0.0f;
    return std::max(wrapped, 0.0f);
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = Repeat(t, length * 2.0f);
    // Folds a sawtooth of twice the length: PingPong(5, 3) wraps to 5 and gives 3 - |5 - 3| = 1.
    return length - std::fabs(wrapped - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The target is placed next to current without wrapping, so 350 towards 10 by 5 heads for 370
    // and returns 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // Game Programming Gems 4, 1.10: a critically damped spring solved with a
    // Padé approximation of exp, stable for any frame time.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Limiting the distance caps the speed: the spring aims at a target pulled in to that
    // distance, while the overshoot test below still uses the real one.
    const float shiftedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = shiftedTarget + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // 350 to 10 wraps -340 to 20; 10 to 350 wraps to 340 and becomes -20. Exactly 180 stays
    // positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace eng
