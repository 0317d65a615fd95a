#pragma once
// A half-line from an origin along a unit direction, for picking (camera
// screen rays) and physics casts. The constructor normalises the direction;
// a zero direction stays zero and GetPoint then returns the origin.

#include "engine/math/MathTypes.h"

namespace eng {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vec3 origin_, Vec3 direction_) : origin(origin_) {
        const float length = glm::length(direction_);
        direction = length > 0.0f ? direction_ / length : Vec3(0.0f);
    }
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
