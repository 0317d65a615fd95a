#pragma once
// The answer of a ray or sphere cast: the collider hit, where, its surface
// normal and the distance travelled. Plain value; the collider pointer is
// valid for the frame of the query.

#include "engine/math/MathTypes.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace eng
