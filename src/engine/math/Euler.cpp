#include "engine/math/Euler.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr float kTiny = 1e-12f;

float Wrap360(float degrees) {
    const float wrapped = Mathf::Repeat(degrees, 360.0f);
    // Values a rounding step below 360 read as 0, so 359.99999 and -0 agree.
    return wrapped > 359.9999f ? 0.0f : wrapped;
}

}  // namespace

Quat Euler::AngleAxis(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > kTiny)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

Quat Euler::FromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}

Vec3 Euler::ToEuler(Quat q) {
    // R = Ry * Rx * Rz, so with r(row, col): r(1,2) = -sin x,
    // r(0,2) / r(2,2) = tan y and r(1,0) / r(1,1) = tan z.
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
    const float sinX = Mathf::Clamp(-r(1, 2), -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y;
    float z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return Vec3(Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg),
                Wrap360(z * Mathf::Rad2Deg));
}

Quat Euler::LookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (!(length > kTiny)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    if (!(rightLength > 1e-6f)) {
        // up gives no sideways direction; take the shortest turn instead.
        if (glm::dot(f, Forward) < -0.999999f) return AngleAxis(180.0f, Up);
        return glm::rotation(Forward, f);
    }
    right /= rightLength;
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(Mat3(right, trueUp, f)));
}

}  // namespace eng
