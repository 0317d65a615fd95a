#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

Vec3 SafeScale(Vec3 s) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(s[i]) < 1e-6f) s[i] = 1.0f;
    return s;
}

Vec3 UnitOr(Vec3 v, Vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}
}  // namespace

// The force (along the slip) that a tyre with `curve` under `load` puts on
// a slip `slip` (m/s) between two masses whose reduced mass is `mass`.
// Below the extremum the curve is a spring k * slip that is integrated
// implicitly, so a stiff tyre settles instead of ringing; beyond it the tyre
// slides at the curve's value, never reversing the slip within the step.
static float TyreForce(const WheelFrictionCurve& curve, float load, float slip, float mass,
                       float dt) {
    if (slip == 0.0f || load <= 0.0f) return 0.0f;
    const float stop = std::abs(slip) * mass / dt;
    if (curve.extremumSlip > 0.0f) {
        const float k = load * curve.extremumValue * curve.stiffness / curve.extremumSlip;
        const float settled = slip / (1.0f + k * dt / mass);
        if (std::abs(settled) <= curve.extremumSlip) return k * settled;
    }
    return Sign(slip) * std::min(stop, load * curve.Evaluate(slip) * curve.stiffness);
}

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    if (s <= extremumSlip)
        return extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * t;
}

std::unique_ptr<btCollisionShape> WheelCollider::BuildShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(
        std::max(1e-4f, radius * std::max(scale.x, std::max(scale.y, scale.z))));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const {
    return angularVelocity_ * 60.0f / (2.0f * kPi);
}

void WheelCollider::GetLocalPose(Vec3& position, Quat& rotation) const {
    const float travel = travel_ < 0.0f ? suspensionDistance : travel_;
    position = center + localDown_ * travel;
    const Quat steer =
        steerAngle == steeredAngle_ ? steer_ : Euler::AngleAxis(steerAngle, Euler::Up);
    rotation = steer * Euler::AngleAxis(spinAngle_, Euler::Right);
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    Vec3 local;
    Quat turn;
    GetLocalPose(local, turn);
    const Transform& t = transform();
    position = t.TransformPoint(local);
    rotation = t.rotation() * turn;
}

Vec3 WheelCollider::ClosestPoint(Vec3 point) const {
    Vec3 c, unused;
    Quat q;
    GetWorldPose(c, q);
    (void)unused;
    const Vec3 d = point - c;
    const float len = glm::length(d);
    return len <= radius ? point : c + d * (radius / len);
}

void WheelCollider::Airborne(Vec3 origin, Vec3 down, float dt) {
    grounded_ = false;
    hit_ = WheelHit{};
    compression_ = 0.0f;
    wheelCenter_ = origin + down * suspensionDistance;
    travel_ = suspensionDistance;
    const float inertia = std::max(1e-4f, 0.5f * mass * radius * radius);
    angularVelocity_ += motorTorque / inertia * dt;
    const float brake = brakeTorque / inertia * dt;
    angularVelocity_ = std::abs(angularVelocity_) <= brake
                           ? 0.0f
                           : angularVelocity_ - Sign(angularVelocity_) * brake;
    angularVelocity_ *= 0.99f;  // bearing friction of a free wheel
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * kRadToDeg, 360.0f);
}

void WheelCollider::Simulate(PhysicsWorld& physics, float dt) {
    Rigidbody* rb = simulatedBody();
    const Transform& bodyT = rb ? rb->transform() : transform();
    const Vec3 up = bodyT.up();
    const Vec3 down = -up;
    const Vec3 origin = transform().TransformPoint(center);
    const float reach = suspensionDistance + radius;
    localDown_ =
        (glm::inverse(transform().rotation()) * down) / SafeScale(transform().lossyScale());

    RaycastHit ground;
    if (!physics.WheelRay(*this, origin, origin + down * reach, ground)) {
        Airborne(origin, down, dt);
        return;
    }
    grounded_ = true;
    const float x = reach - ground.distance;
    const float xSpeed = dt > 0.0f ? (x - compression_) / dt : 0.0f;
    compression_ = x;
    wheelCenter_ = origin + down * (ground.distance - radius);
    travel_ = ground.distance - radius;
    hit_.collider = ground.collider;
    hit_.point = ground.point;
    hit_.normal = ground.normal;

    if (!rb || rb->isKinematic() || !rb->body() || dt <= 0.0f) {
        hit_.force = 0.0f;
        return;
    }

    // Suspension.
    const int wheels = std::max(1, rb->wheelCount());
    const float sprung = rb->mass() / static_cast<float>(wheels);
    const float g = glm::length(physics.gravity());
    const float rest = suspensionDistance * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    const float load = std::max(
        0.0f, sprung * g + suspensionSpring.spring * (x - rest) + suspensionSpring.damper * xSpeed);
    hit_.force = load;

    // Heading on the ground plane.
    const Vec3 n = ground.normal;
    if (steerAngle != steeredAngle_) {
        steeredAngle_ = steerAngle;
        steer_ = Euler::AngleAxis(steerAngle, Euler::Up);
    }
    // The steer turns about the body's up: in the body's frame, about Up.
    const Vec3 heading = bodyT.rotation() * (steer_ * Euler::Forward);
    const Vec3 fwd = UnitOr(heading - n * glm::dot(heading, n), bodyT.forward());
    const Vec3 side = UnitOr(glm::cross(n, fwd), bodyT.right());
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;

    Vec3 v = rb->GetPointVelocity(ground.point);
    if (Rigidbody* other = ground.rigidbody(); other && other != rb)
        v -= other->GetPointVelocity(ground.point);
    const float vf = glm::dot(v, fwd);
    const float vs = glm::dot(v, side);

    // Forward: wheel spin against the ground.
    const float inertia = std::max(1e-4f, 0.5f * mass * radius * radius);
    const float r = std::max(1e-3f, radius);
    angularVelocity_ += motorTorque / inertia * dt;
    const float brake = brakeTorque / inertia * dt;
    angularVelocity_ = std::abs(angularVelocity_) <= brake
                           ? 0.0f
                           : angularVelocity_ - Sign(angularVelocity_) * brake;
    const float slip = angularVelocity_ * r - vf;
    const float wheelMass = inertia / (r * r);
    const float effective = 1.0f / (1.0f / wheelMass + 1.0f / sprung);
    const float fx = TyreForce(forwardFriction, load, slip, effective, dt);
    angularVelocity_ -= fx * r / inertia * dt;
    hit_.forwardSlip = slip;

    // Sideways: the tyre resists sliding across its heading.
    const float fy = -TyreForce(sidewaysFriction, load, vs, sprung, dt);
    hit_.sidewaysSlip = vs;

    const Vec3 at = ground.point + up * forceAppPointDistance;
    const Vec3 total = up * load + fwd * fx + side * fy;
    rb->AddForceAtPosition(total, at, ForceMode::Force);
    if (Rigidbody* other = ground.rigidbody(); other && other != rb && !other->isKinematic())
        other->AddForceAtPosition(-total, ground.point, ForceMode::Force);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt * kRadToDeg, 360.0f);
}

}  // namespace eng
