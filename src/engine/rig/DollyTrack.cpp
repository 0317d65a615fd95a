/*
 * Evaluates the spline in two stages: Local limits the path position, picks a segment and blends
 * four waypoints, then EvaluatePosition carries the point into world space. EvaluateTangent
 * compares two such world points. Nothing is cached, so edits to the waypoints show at the next
 * call.
 */
#include "engine/rig/DollyTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

// A loop has one more segment, from the last waypoint back to the first: four waypoints give 4
// instead of 3.
float DollyTrack::MaxPosition() const {
    if (waypoints.empty()) return 0.0f;
    const float n = static_cast<float>(waypoints.size());
    return looped ? n : n - 1.0f;
}

float DollyTrack::Clamp(float p) const {
    const float max = MaxPosition();
    if (!std::isfinite(p) || max <= 0.0f) return 0.0f;
    // Rounding down also brings negative positions into range: on a loop of 4, -0.5 becomes 3.5.
    if (looped) return p - max * std::floor(p / max);
    return std::clamp(p, 0.0f, max);
}

Vec3 DollyTrack::Local(float pathPosition) const {
    const int n = static_cast<int>(waypoints.size());
    if (n == 0) return Vec3(0.0f);
    if (n == 1) return waypoints[0];
    const float p = Clamp(pathPosition);
    // The end of an open track belongs to its last segment: with 4 waypoints, position 3 gives i =
    // 2 and t = 1.
    int i = std::min(static_cast<int>(std::floor(p)), looped ? n - 1 : n - 2);
    const float t = p - static_cast<float>(i);
    auto at = [&](int k) {
        if (looped) return waypoints[static_cast<std::size_t>(((k % n) + n) % n)];
        return waypoints[static_cast<std::size_t>(std::clamp(k, 0, n - 1))];
    };
    // The curve runs from p1 to p2; p0 and p3 only shape it. At an open end the end waypoint is
    // repeated for the neighbour it lacks.
    const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vec3 DollyTrack::EvaluatePosition(float pathPosition) const {
    return transform().TransformPoint(Local(pathPosition));
}

Vec3 DollyTrack::EvaluateTangent(float pathPosition) const {
    const float h = 0.01f;
    const Vec3 d = EvaluatePosition(std::min(pathPosition + h, MaxPosition())) -
                   EvaluatePosition(std::max(pathPosition - h, 0.0f));
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : transform().forward();
}

}  // namespace eng
