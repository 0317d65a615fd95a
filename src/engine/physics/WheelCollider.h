#pragma once
// A ray-cast wheel on a car's body. The PhysicsWorld updates every wheel once
// per fixed step, before the Bullet step; the car's code sets motorTorque,
// brakeTorque and steerAngle in FixedUpdate and reads the ground contact.
//
// Tyre model, per step of length dt:
//   Suspension: a ray from the attach point (object position + center) down
//   the body's -up over suspensionDistance + radius. Compression x (m, 0 at
//   full extension) gives F = m_s g + spring (x - x_t) + damper dx/dt, at least
//   0, where m_s is the body's mass shared by its wheels and x_t =
//   suspensionDistance * targetPosition is where the car rests.
//   Forward: the wheel spins at w (inertia 0.5 mass radius^2). The motor and
//   brake torques change w; the forward slip is s = w radius - v_f (m/s, v_f
//   the contact point's speed along the wheel's heading). The friction force
//   is load * stiffness * curve(s). Up to the extremum the curve acts as a
//   spring on the slip, integrated implicitly (the slip left after the step
//   sets the force), so the tyre grips without ringing; past it the tyre
//   slides at the curve's value, never reversing the slip within a step. A
//   wheel whose torque is beyond its grip spins up and keeps less force.
//   Sideways: slip is the contact point's sideways speed (m/s), treated the
//   same way against the wheel's share of the body's mass.
//   Forces act at the contact point raised by forceAppPointDistance.

#include <cstddef>
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

struct WheelBody;

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Friction coefficient at a slip (by magnitude): a rise from 0 to the
    // extremum, a fall to the asymptote, flat beyond it.
    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N*s/m
    float targetPosition = 0.5f;
};

// What the tyre model needs of one grounded step, and what it gives back.
struct WheelContact {
    float sprungMass = 0.0f;  // the body's mass shared by its wheels
    float gravity = 0.0f;     // |g|
    float compression = 0.0f;
    float compressionSpeed = 0.0f;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec3 heading{0.0f, 0.0f, 1.0f};  // the steered wheel's forward, in world space
    Vec3 fallbackForward{0.0f, 0.0f, 1.0f};
    Vec3 fallbackRight{1.0f, 0.0f, 0.0f};
    Vec3 pointVelocity{0.0f};  // the contact point's velocity against the ground
    float dt = 0.0f;
};

struct WheelForces {
    float load = 0.0f;  // suspension force along the body's up, N
    Vec3 forward{0.0f};
    Vec3 sideways{0.0f};
    float forwardForce = 0.0f;
    float sidewaysForce = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

struct WheelHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 forwardDir{0.0f};
    Vec3 sidewaysDir{0.0f};
    float force = 0.0f;  // suspension force, N
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

class WheelCollider : public Collider {
  public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;  // degrees about the body's up, + turns right

    bool isGrounded() const { return grounded_; }
    // False (and hit untouched) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Centre and rotation of the visible wheel.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // The same in the wheel object's own frame: the suspension travel and
    // the turn of the last step. A child of the wheel object given this
    // pose stays on the body however it has moved since.
    void GetLocalPose(Vec3& position, Quat& rotation) const;
    float rpm() const;

    bool isWheel() const override { return true; }
    Vec3 ClosestPoint(Vec3 point) const override;

    // The tyre model of one grounded step with this wheel's tuning and
    // torques; turns `angularVelocity` (rad/s about the axle) by the step.
    // Needs no world, so a bare Bullet body can be driven by the same model.
    WheelForces SolveContact(const WheelContact& contact, float& angularVelocity) const;

    // --- physics layer internals ---
    // A step of suspension and tyre forces on the attached body comes in
    // two halves (PhysicsWorld::StepWheels). The pose comes from the Bullet
    // body itself; the Transforms are read only when the wheel's place on
    // its body may have changed.
    // The first half for the leading wheels of `wheels` (count > 0) that
    // share a body and collision layer mask, at most
    // PhysicsWorld::kWheelLanes of them: their rays, into a new run of
    // `physics` (a wheel without a body steps whole here); returns how many
    // wheels it took.
    static std::size_t CastRun(PhysicsWorld& physics, WheelCollider* const* wheels,
                               std::size_t count, float dt);
    // The second half: the run's suspension and tyre forces on its body.
    static void SettleRun(PhysicsWorld& physics, PhysicsWorld::WheelRun& run, float dt);
    Vec3 wheelCenter() const { return wheelCenter_; }

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    Vec3 LocalCenter() const override { return center; }

  private:
    // Where the wheel sits on its body: the attach point in the body's
    // centre-of-mass frame, good while nothing between the wheel and the
    // body moves (the wheel's version moves by as much as the body's) and
    // the body's scale, centre of mass and the wheel's centre stay.
    struct Mount {
        const Rigidbody* body = nullptr;
        std::uint32_t wheelVersion = 0;
        std::uint32_t bodyVersion = 0;
        Vec3 center{0.0f};
        Vec3 centerOfMass{0.0f};
        Vec3 bodyScale{1.0f};
        Vec3 attach{0.0f};
    };
    // The attach point and the body's axes, in world space.
    struct Frame;
    // The attach point in world space.
    // `version` is the wheel's Transform's.
    Vec3 AttachOnBody(const WheelBody& base, std::uint32_t version);
    void FrameOfOwn(Frame& frame);
    bool MountHolds(const WheelBody& base, std::uint32_t version) const;
    void Remount(const WheelBody& base);
    void Airborne(Vec3 origin, Vec3 down, float dt);
    // The rest of the step once the ray is cast: on the ground found (null
    // in the air), `reach` down from the frame's origin.
    void Settle(PhysicsWorld& physics, WheelBody* base, const Frame& frame, Vec3 down, float reach,
                const PhysicsWorld::WheelGround* on, float dt);
    struct TyreLanes;
    // Settle for a run of wheels on a driven body: the wheels on still
    // ground step side by side, the others one by one.
    struct RunLanes;
    static void SettleLanes(PhysicsWorld& physics, WheelBody& base, WheelCollider* const* wheels,
                            const PhysicsWorld::WheelRays& rays, float dt);
    // The step of a wheel without a body, in its own object's frame.
    void SimulateOwn(PhysicsWorld& physics, int mask, float dt);
    // A lane's results as this wheel's step.
    void Keep(WheelBody& base, const RunLanes& lanes, int lane,
              const PhysicsWorld::WheelGround& ground, float dt);
    // steer_ and steerForward_ for the steerAngle set.
    void Steer();
    // Turns the visible wheel by the step's spin.
    void Spin(float dt);

    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0.0f;
    float angularVelocity_ = 0.0f;  // rad/s about the axle
    float spinAngle_ = 0.0f;        // degrees, for the visible wheel
    Vec3 wheelCenter_{0.0f};
    float travel_ = -1.0f;  // attach point to wheel centre along down; < 0 before a step
    Vec3 localDown_{0.0f, -1.0f, 0.0f};  // the body's down in the wheel's frame, per unit
    float steeredAngle_ = 0.0f;          // the angle steer_ was made for
    Quat steer_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 steerForward_{0.0f, 0.0f, 1.0f};  // steer_ * forward, in the body's frame
    Mount mount_;
};

}  // namespace eng
