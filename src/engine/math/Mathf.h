#pragma once
// Scalar helpers for game and engine code (interpolation, clamping, wrapping,
// angle arithmetic, damping). Pure functions; angles are in degrees unless
// the name says radians.

namespace eng {

class Mathf {
  public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float TAU = 2.0f * PI;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // a + (b - a) * t with t clamped to 0..1.
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // The t in 0..1 for which Lerp(a, b, t) == value; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Lerp along the shorter way round the circle.
    static float LerpAngle(float a, float b, float t);

    // t wrapped into [0, length); 0 when length is not positive. Negative t
    // wraps too: Repeat(-1, 3) is 2.
    static float Repeat(float t, float length);
    // t bounced between 0 and length: 0..length..0..length; 0 when length is
    // not positive. PingPong(-t, l) == PingPong(t, l).
    static float PingPong(float t, float length);

    // Moves current towards target by at most maxDelta, never past it. A
    // negative maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Critically damped spring towards target, reaching it in about
    // smoothTime seconds; velocity is the caller's state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    // Hermite smoothing of t between from and to.
    static float SmoothStep(float from, float to, float t);

    // Equal within a relative tolerance of 1e-6 (and a tiny absolute floor).
    static bool Approximately(float a, float b);

    // The signed shortest difference target - current, in -180..180.
    static float DeltaAngle(float current, float target);

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float value);
};

}  // namespace eng
