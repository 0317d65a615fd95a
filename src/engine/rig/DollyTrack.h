#pragma once
// A path for a camera to ride: waypoints in the track object's local frame,
// joined by a Catmull-Rom spline. Path positions are in waypoint units (0 at
// the first waypoint, n - 1 at the last) and are clamped to the track (or
// wrapped when looped).

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace eng {

class DollyTrack : public Component {
  public:
    std::vector<Vec3> waypoints;
    bool looped = false;

    float MinPosition() const { return 0.0f; }
    float MaxPosition() const;
    // World position at a path position; the track's own position when it
    // has no waypoints.
    Vec3 EvaluatePosition(float pathPosition) const;
    // World direction of travel at a path position (unit, +Z when flat).
    Vec3 EvaluateTangent(float pathPosition) const;

  private:
    float Clamp(float pathPosition) const;
    Vec3 Local(float pathPosition) const;
};

}  // namespace eng
