#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Whether nothing in a vector changed, as two whole-word compares (a
// change between 0 and -0 counts, which at worst remounts once).
bool SameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

inline Vec3 UnitOr(Vec3 v, Vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v * (1.0f / len) : fallback;
}
}  // namespace

// The force (along the slip) that a tyre with `curve` under `load` puts on
// a slip `slip` (m/s) between two masses whose reduced mass is `mass`.
// Below the extremum the curve is a spring k * slip that is integrated
// implicitly, so a stiff tyre settles instead of ringing; beyond it the tyre
// slides at the curve's value, never reversing the slip within the step.
static inline float TyreForce(const WheelFrictionCurve& curve, float load, float slip, float mass,
                              float dt) {
    if (slip == 0.0f || load <= 0.0f) return 0.0f;
    if (curve.extremumSlip > 0.0f) {
        const float k = load * curve.extremumValue * curve.stiffness / curve.extremumSlip;
        const float settled = slip * mass / (mass + k * dt);
        if (std::abs(settled) <= curve.extremumSlip) return k * settled;
    }
    const float stop = std::abs(slip) * mass / dt;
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
    Spin(dt);
}

void WheelCollider::Spin(float dt) {
    spinAngle_ += angularVelocity_ * dt * kRadToDeg;
    if (std::abs(spinAngle_) >= 360.0f) spinAngle_ = std::fmod(spinAngle_, 360.0f);
}

WheelForces WheelCollider::SolveContact(const WheelContact& contact, float& angularVelocity) const {
    return Solve(contact, angularVelocity);
}

// The step's own copy, inlined: its contact and forces stay in registers.
[[gnu::always_inline]] inline WheelForces WheelCollider::Solve(const WheelContact& contact,
                                                               float& angularVelocity) const {
    WheelForces out;
    // Suspension.
    const float sprung = contact.sprungMass;
    const float dt = contact.dt;
    const float rest = suspensionDistance * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    const float load = std::max(0.0f, sprung * contact.gravity +
                                          suspensionSpring.spring * (contact.compression - rest) +
                                          suspensionSpring.damper * contact.compressionSpeed);
    out.load = load;

    // Heading on the ground plane.
    const Vec3 n = contact.normal;
    const Vec3 heading = contact.heading;
    const Vec3 fwd = UnitOr(heading - n * glm::dot(heading, n), contact.fallbackForward);
    const Vec3 side = UnitOr(glm::cross(n, fwd), contact.fallbackRight);
    out.forward = fwd;
    out.sideways = side;

    const Vec3 v = contact.pointVelocity;
    const float vf = glm::dot(v, fwd);
    const float vs = glm::dot(v, side);

    // Forward: wheel spin against the ground.
    const float inertia = std::max(1e-4f, 0.5f * mass * radius * radius);
    const float perInertia = dt / inertia;  // spin change per unit torque
    const float r = std::max(1e-3f, radius);
    angularVelocity += motorTorque * perInertia;
    const float brake = brakeTorque * perInertia;
    angularVelocity =
        std::abs(angularVelocity) <= brake ? 0.0f : angularVelocity - Sign(angularVelocity) * brake;
    const float slip = angularVelocity * r - vf;
    // The wheel's mass at its rim against the body's share, in series.
    const float wheelMass = inertia / (r * r);
    const float effective = wheelMass * sprung / (wheelMass + sprung);
    const float fx = TyreForce(forwardFriction, load, slip, effective, dt);
    angularVelocity -= fx * r * perInertia;
    out.forwardForce = fx;
    out.forwardSlip = slip;

    // Sideways: the tyre resists sliding across its heading.
    out.sidewaysForce = -TyreForce(sidewaysFriction, load, vs, sprung, dt);
    out.sidewaysSlip = vs;
    return out;
}

struct WheelCollider::Frame {
    Vec3 origin;
    Vec3 right, up, forward;
};

inline bool WheelCollider::MountHolds(const WheelBody& base) const {
    return mount_.body == base.rigidbody &&
           transform().version() - mount_.wheelVersion == base.version - mount_.bodyVersion &&
           SameBits(mount_.center, center) && SameBits(mount_.centerOfMass, base.centerOfMass) &&
           SameBits(mount_.bodyScale, base.scale);
}

// Bullet's pose of the body is the Transform's (synced in before the wheels,
// written back after every step), so the attach point can be taken from the
// Transforms once and carried by the Bullet pose from then on.
void WheelCollider::Remount(const WheelBody& base) {
    const Rigidbody& rb = *base.rigidbody;
    const Transform& own = transform();
    const Transform& bodyT = rb.transform();
    mount_.body = &rb;
    mount_.wheelVersion = own.version();
    mount_.bodyVersion = base.version;
    mount_.center = center;
    mount_.centerOfMass = base.centerOfMass;
    mount_.bodyScale = base.scale;
    mount_.attach =
        bt::FromBt(rb.body()->getWorldTransform().invXform(bt::ToBt(own.TransformPoint(center))));
    localDown_ = (glm::inverse(own.rotation()) * -bodyT.up()) / SafeScale(own.lossyScale());
}

inline void WheelCollider::FrameOnBody(const WheelBody& base, Frame& frame) {
    if (!MountHolds(base)) Remount(base);
    const Vec3 a = mount_.attach;
    frame.origin = base.position + base.right * a.x + base.up * a.y + base.forward * a.z;
    frame.right = base.right;
    frame.up = base.up;
    frame.forward = base.forward;
}

// A wheel without a body steps in its own object's frame.
void WheelCollider::FrameOfOwn(Frame& frame) {
    const Transform& own = transform();
    mount_.body = nullptr;
    frame.origin = own.TransformPoint(center);
    frame.right = own.right();
    frame.up = own.up();
    frame.forward = own.forward();
    localDown_ = Vec3(0.0f, -1.0f, 0.0f) / SafeScale(own.lossyScale());
}

void WheelCollider::Simulate(PhysicsWorld& physics, float dt) {
    Rigidbody* rb = simulatedBody();
    WheelBody* base = rb && rb->body() ? &physics.WheelBodyOf(*rb) : nullptr;
    Frame frame;
    if (base)
        FrameOnBody(*base, frame);
    else
        FrameOfOwn(frame);
    const Vec3 down = -frame.up;
    const float reach = suspensionDistance + radius;

    PhysicsWorld::WheelGround ground;
    if (!physics.WheelRay(*this, frame.origin, down, reach, ground)) {
        Airborne(frame.origin, down, dt);
        return;
    }
    grounded_ = true;
    const float x = reach - ground.distance;
    const float xSpeed = dt > 0.0f ? (x - compression_) / dt : 0.0f;
    compression_ = x;
    travel_ = ground.distance - radius;
    wheelCenter_ = frame.origin + down * travel_;
    const Vec3 point = frame.origin + down * ground.distance;
    hit_.collider = ground.collider;
    hit_.point = point;
    hit_.normal = ground.normal;

    if (!base || !base->driven || dt <= 0.0f) {
        hit_.force = 0.0f;
        return;
    }

    if (steerAngle != steeredAngle_) {
        steeredAngle_ = steerAngle;
        steer_ = Euler::AngleAxis(steerAngle, Euler::Up);
        steerForward_ = steer_ * Euler::Forward;
    }
    const Vec3 rel = point - base->position;
    Vec3 velocity = base->linearVelocity + glm::cross(base->angularVelocity, rel);
    // The ground's own motion, when it is another body.
    const btRigidBody* under = btRigidBody::upcast(ground.object);
    Rigidbody* other =
        under && under != rb->body() ? static_cast<Rigidbody*>(under->getUserPointer()) : nullptr;
    if (other)
        velocity -= bt::FromBt(
            under->getVelocityInLocalPoint(bt::ToBt(point) - under->getCenterOfMassPosition()));

    WheelContact contact;
    contact.sprungMass = base->sprungMass;
    contact.gravity = physics.gravityMagnitude();
    contact.compression = x;
    contact.compressionSpeed = xSpeed;
    contact.normal = hit_.normal;
    // The steer turns about the body's up: in the body's frame, about Up.
    contact.heading = frame.right * steerForward_.x + frame.up * steerForward_.y +
                      frame.forward * steerForward_.z;
    contact.fallbackForward = frame.forward;
    contact.fallbackRight = frame.right;
    contact.pointVelocity = velocity;
    contact.dt = dt;
    const WheelForces f = Solve(contact, angularVelocity_);
    hit_.force = f.load;
    hit_.forwardDir = f.forward;
    hit_.sidewaysDir = f.sideways;
    hit_.forwardSlip = f.forwardSlip;
    hit_.sidewaysSlip = f.sidewaysSlip;

    const Vec3 total =
        frame.up * f.load + f.forward * f.forwardForce + f.sideways * f.sidewaysForce;
    base->AddForce(total, rel + frame.up * forceAppPointDistance);
    if (other && !other->isKinematic()) other->AddForceAtPosition(-total, point, ForceMode::Force);
    Spin(dt);
}

}  // namespace eng
