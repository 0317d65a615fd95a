#pragma once
// The one place that fixes the engine's axis and rotation conventions.
// Space is left-handed with +X right, +Y up and +Z forward (into the screen).
// Euler angles are in degrees and are applied Z first, then X, then Y, all
// about the fixed parent axes: q = AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward). A positive angle turns clockwise when looking along
// its axis: +90 about Y turns forward into right, +90 about X tips forward down.

#include "engine/math/MathTypes.h"

namespace eng {

class Euler {
  public:
    static constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
    static constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
    static constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};

    // The rotation for Euler angles (degrees, applied Z, X, Y).
    static Quat FromEuler(Vec3 degrees);
    // Angles that FromEuler turns back into q, each in [0, 360). At the poles
    // (pitch of +-90) the roll is 0 and the yaw carries the whole turn.
    static Vec3 ToEuler(Quat q);
    // The rotation whose forward (+Z) is `forward` and whose up is as close to
    // `up` as possible. Identity for a zero forward; when forward is parallel
    // to up, the shortest turn from +Z to forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Up);
    // A turn of `degrees` about `axis` (normalised here); identity for a zero axis.
    static Quat AngleAxis(float degrees, Vec3 axis);
};

}  // namespace eng
