#pragma once
// A dynamic or kinematic body simulated by the world's PhysicsWorld. Its
// shape is the compound of the non-trigger colliders on its object and on
// children without a body of their own. The body follows its Transform when
// code moves it (noticed through Transform::version) and writes its pose
// back after every step. A body whose Destroy was requested leaves the
// physics world at once.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ReceiverCache.h"

class btRigidBody;
class btCompoundShape;

namespace eng {

class PhysicsWorld;

enum class ForceMode : std::uint8_t {
    Force,           // N, over the step: dv = F / m * dt
    Acceleration,    // m/s^2, over the step: dv = a * dt
    Impulse,         // N*s, at once: dv = J / m
    VelocityChange,  // m/s, at once: dv = v
};

class Rigidbody : public Behaviour {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // --- settings (fields of the scene editor; use the setters at run time) ---
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: the velocity loses drag * dt of itself per step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // In the body's local frame; the collider centroid until set.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;

    // --- state ---
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s, world frame
    void SetAngularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;
    // Teleports (dynamic) or moves (kinematic) the body and its Transform.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);
    // Velocity of the body's material at a world point.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // --- forces; Force/Acceleration act over the next step ---
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `center` that falls off linearly to 0 at `radius`
    // from the body's closest surface point; upwardsModifier lifts the
    // apparent centre below the body (as a blast from the ground would).
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void WakeUp();

    // --- physics layer internals ---
    btRigidBody* body() const { return body_.get(); }
    std::uint64_t physicsId() const { return id_; }
    int wheelCount() const { return wheelCount_; }
    // The behaviours on this component's object, for physics callbacks.
    ReceiverCache& receivers() { return receivers_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyRequested() override;

  private:
    friend class PhysicsWorld;
    void Leave();
    void Activate();
    void ApplyMassProperties();
    void ApplyFlags();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0.0f};
    Vec3 inertia_{1.0f};

    std::uint64_t id_ = 0;
    bool registered_ = false;
    bool shapeDirty_ = true;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::uint32_t syncedVersion_ = 0;
    int layer_ = 0;  // the layer its Bullet filter was made for
    ReceiverCache receivers_;
    int wheelCount_ = 0;
};

}  // namespace eng
