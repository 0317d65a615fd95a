#pragma once
// What the wheels of one body share in a fixed step: the body's pose and
// motion read from Bullet once (a body's wheels are simulated one after
// another), and the sum of their forces, which PhysicsWorld applies once
// before the Bullet step.

#include <cstdint>

#include "engine/math/MathTypes.h"

namespace eng {

class Rigidbody;

struct WheelBody {
    Rigidbody* rigidbody = nullptr;
    Vec3 position{0.0f};  // of the centre of mass
    Vec3 right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    Vec3 linearVelocity{0.0f}, angularVelocity{0.0f};
    Vec3 linearFactor{1.0f};
    float sprungMass = 0.0f;  // the body's mass shared by its wheels
    bool driven = false;      // dynamic: the wheels' forces move it
    // Where the wheels sit on it: its Transform's version and world scale,
    // and its centre of mass.
    std::uint32_t version = 0;
    Vec3 scale{1.0f};
    Vec3 centerOfMass{0.0f};
    Vec3 force{0.0f}, torque{0.0f};
    bool pending = false;  // forces not yet applied

    // A wheel's force at rel from the centre of mass.
    void AddForce(Vec3 f, Vec3 rel) {
        force += f;
        torque += glm::cross(rel, f * linearFactor);
        pending = true;
    }
};

}  // namespace eng
