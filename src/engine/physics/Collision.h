#pragma once
// What a behaviour's OnCollisionEnter receives: the other side of a new
// contact (its collider, its body if it has one) and one contact point on
// the surface between them. Valid for the duration of the callback only.

#include "engine/math/MathTypes.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, or nullptr for a static collider
    Vec3 point{0.0f};                // world contact point
    Vec3 normal{0.0f};               // from the other collider towards this one
    Vec3 relativeVelocity{0.0f};     // of the other body relative to this one
    float impulse = 0.0f;            // the contact impulse of the step, N*s

    SceneObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace eng
