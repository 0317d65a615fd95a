#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Lanes.h"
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
           gameObject().transform().version() - mount_.wheelVersion ==
               base.version - mount_.bodyVersion &&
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

inline Vec3 WheelCollider::AttachOnBody(const WheelBody& base) {
    if (!MountHolds(base)) Remount(base);
    const Vec3 a = mount_.attach;
    return base.position + base.right * a.x + base.up * a.y + base.forward * a.z;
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

namespace {
int MaskOf(const PhysicsWorld& physics, const WheelCollider& wheel) {
    return static_cast<int>(physics.CollisionMaskOf(wheel.gameObject().layer() & 31));
}

// UnitOr in every lane.
inline Vec3x4 UnitOr(const Vec3x4& v, Vec3 fallback) {
    const Float4 len = Sqrt(Dot(v, v));
    return Select(len > 1e-6f, v * (1.0f / len), Splat(fallback));
}

Float4 SignOf(Float4 v) {
    return Select(v > 0.0f, Splat(1.0f), Select(v < 0.0f, Splat(-1.0f), Splat(0.0f)));
}

// TyreForce where the tyre grips (or has no slip or no load): `holds` tells
// the lanes; the others slide, which the scalar model works out.
Float4 TyreGrip(Float4 extremumSlip, Float4 extremumValue, Float4 stiffness, Float4 load,
                Float4 slip, Float4 mass, float dt, Int4& holds) {
    const Int4 none = (slip == 0.0f) | (load <= 0.0f);
    const Float4 k = load * extremumValue * stiffness / extremumSlip;
    const Float4 settled = slip * mass / (mass + k * dt);
    holds = none | ((extremumSlip > 0.0f) & (Abs(settled) <= extremumSlip));
    return Select(none, Splat(0.0f), k * settled);
}
}  // namespace

// A run's grounded wheels, a lane each: what the step of a wheel on still
// ground takes, and what it gives. The arithmetic is Settle's and Solve's,
// operation for operation, so a lane's results are the scalar step's.
struct WheelCollider::RunLanes {
    // Per wheel.
    Vec3x4 origin, normal, steer;
    Float4 reach, distance, compression, spin;
    Float4 radius, rest, spring, damper, mass, motor, brake, lift;
    Float4 forwardSlip, forwardValue, forwardStiffness, sideSlip, sideValue, sideStiffness;
    // Shared.
    Vec3 right, up, forward, down, position, linearVelocity, angularVelocity, linearFactor;
    float sprung, weight, dt;

    // Results.
    Vec3x4 center, point, fwd, side, total, torque;
    Float4 x, travel, load, slip, sideways, forwardForce, sidewaysForce;
    Int4 holds;

    void Solve();
};

void WheelCollider::RunLanes::Solve() {
    x = reach - distance;
    const Float4 xSpeed = (x - compression) / dt;
    travel = distance - radius;
    center = origin + Splat(down) * travel;
    point = origin + Splat(down) * distance;
    const Vec3x4 rel = point - Splat(position);
    const Vec3x4 v = Splat(linearVelocity) + Cross(Splat(angularVelocity), rel);

    load = Max(Splat(0.0f), weight + spring * (x - rest) + damper * xSpeed);
    const Vec3x4 heading = Splat(right) * steer.x + Splat(up) * steer.y + Splat(forward) * steer.z;
    fwd = UnitOr(heading - normal * Dot(heading, normal), forward);
    side = UnitOr(Cross(normal, fwd), right);
    const Float4 vf = Dot(v, fwd);
    sideways = Dot(v, side);

    const Float4 inertia = Max(Splat(1e-4f), 0.5f * mass * radius * radius);
    const Float4 perInertia = dt / inertia;
    const Float4 r = Max(Splat(1e-3f), radius);
    spin = spin + motor * perInertia;
    const Float4 braking = brake * perInertia;
    spin = Select(Abs(spin) <= braking, Splat(0.0f), spin - SignOf(spin) * braking);
    slip = spin * r - vf;
    const Float4 wheelMass = inertia / (r * r);
    const Float4 effective = wheelMass * sprung / (wheelMass + sprung);
    Int4 forwardHolds, sideHolds;
    forwardForce = TyreGrip(forwardSlip, forwardValue, forwardStiffness, load, slip, effective, dt,
                            forwardHolds);
    spin = spin - forwardForce * r * perInertia;
    sidewaysForce =
        -TyreGrip(sideSlip, sideValue, sideStiffness, load, sideways, Splat(sprung), dt, sideHolds);
    holds = forwardHolds & sideHolds;

    total = Splat(up) * load + fwd * forwardForce + side * sidewaysForce;
    torque = Cross(rel + Splat(up) * lift, total * Splat(linearFactor));
}

void WheelCollider::Simulate(PhysicsWorld& physics, float dt) {
    WheelCollider* self = this;
    SimulateRun(physics, &self, 1, dt);
}

// The wheels of one body ray together: one load of the body, one candidate
// search, and the rays side by side against each candidate; then the
// grounded wheels' tyre model side by side. Each wheel's results are kept,
// and its forces added, in the order the wheels come.
std::size_t WheelCollider::SimulateRun(PhysicsWorld& physics, WheelCollider* const* wheels,
                                       std::size_t count, float dt) {
    constexpr int kLanes = PhysicsWorld::kWheelLanes;
    WheelCollider& first = *wheels[0];
    Rigidbody* rb = first.simulatedBody();
    const int mask = MaskOf(physics, first);
    if (!rb || !rb->body()) {
        first.SimulateOwn(physics, mask, dt);
        return 1;
    }
    WheelBody& base = physics.WheelBodyOf(*rb);
    Vec3 origin[kLanes];
    float length[kLanes];
    int n = 0;
    do {
        WheelCollider& w = *wheels[n];
        origin[n] = w.AttachOnBody(base);
        length[n] = w.suspensionDistance + w.radius;
        ++n;
    } while (n < kLanes && static_cast<std::size_t>(n) < count &&
             wheels[n]->simulatedBody() == rb && MaskOf(physics, *wheels[n]) == mask);
    for (int l = n; l < kLanes; ++l) {
        origin[l] = origin[0];
        length[l] = length[0];
    }
    PhysicsWorld::WheelRays rays;
    rays.count = n;
    rays.direction = -base.up;
    rays.fromX = Float4{origin[0].x, origin[1].x, origin[2].x, origin[3].x};
    rays.fromY = Float4{origin[0].y, origin[1].y, origin[2].y, origin[3].y};
    rays.fromZ = Float4{origin[0].z, origin[1].z, origin[2].z, origin[3].z};
    rays.length = Float4{length[0], length[1], length[2], length[3]};
    physics.CastWheelRays(rb, mask, rays);
    if (base.driven && dt > 0.0f) {
        SettleRun(physics, base, wheels, rays, dt);
        return static_cast<std::size_t>(n);
    }
    for (int l = 0; l < n; ++l)
        wheels[l]->Settle(physics, &base, {origin[l], base.right, base.up, base.forward},
                          rays.direction, length[l], rays.hit[l] ? &rays.ground[l] : nullptr, dt);
    return static_cast<std::size_t>(n);
}

void WheelCollider::SimulateOwn(PhysicsWorld& physics, int mask, float dt) {
    Frame frame;
    FrameOfOwn(frame);
    PhysicsWorld::WheelRays rays;
    rays.count = 1;
    rays.direction = -frame.up;
    rays.fromX = Splat(frame.origin.x);
    rays.fromY = Splat(frame.origin.y);
    rays.fromZ = Splat(frame.origin.z);
    const float reach = suspensionDistance + radius;
    rays.length = Splat(reach);
    physics.CastWheelRays(nullptr, mask, rays);
    Settle(physics, nullptr, frame, rays.direction, reach, rays.hit[0] ? &rays.ground[0] : nullptr,
           dt);
}

[[gnu::always_inline]] inline void WheelCollider::Keep(WheelBody& base, const RunLanes& w, int l,
                                                       const PhysicsWorld::WheelGround& ground,
                                                       float dt) {
    grounded_ = true;
    compression_ = w.x[l];
    travel_ = w.travel[l];
    wheelCenter_ = Lane(w.center, l);
    hit_.collider = ground.collider;
    hit_.point = Lane(w.point, l);
    hit_.normal = ground.normal;
    hit_.force = w.load[l];
    hit_.forwardDir = Lane(w.fwd, l);
    hit_.sidewaysDir = Lane(w.side, l);
    hit_.forwardSlip = w.slip[l];
    hit_.sidewaysSlip = w.sideways[l];
    angularVelocity_ = w.spin[l];
    base.force += Lane(w.total, l);
    base.torque += Lane(w.torque, l);
    base.pending = true;
    Spin(dt);
}

inline void WheelCollider::Settle(PhysicsWorld& physics, WheelBody* base, const Frame& frame,
                                  Vec3 down, float reach, const PhysicsWorld::WheelGround* on,
                                  float dt) {
    if (!on) {
        Airborne(frame.origin, down, dt);
        return;
    }
    const PhysicsWorld::WheelGround& ground = *on;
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
    Rigidbody* other = under && under != base->rigidbody->body()
                           ? static_cast<Rigidbody*>(under->getUserPointer())
                           : nullptr;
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

// Whether a wheel's ground stands still: not another body's.
static bool StillGround(const PhysicsWorld::WheelGround& ground, const btRigidBody* own) {
    const btRigidBody* under = btRigidBody::upcast(ground.object);
    return !(under && under != own && under->getUserPointer());
}

void WheelCollider::SettleRun(PhysicsWorld& physics, WheelBody& base, WheelCollider* const* wheels,
                              const PhysicsWorld::WheelRays& rays, float dt) {
    constexpr int kLanes = PhysicsWorld::kWheelLanes;
    const int n = rays.count;
    const btRigidBody* own = base.rigidbody->body();
    bool lane[kLanes] = {};
    bool any = false;
    for (int l = 0; l < n; ++l) {
        lane[l] = rays.hit[l] && StillGround(rays.ground[l], own);
        any = any || lane[l];
    }
    RunLanes w;
    if (any) {
        WheelCollider* of[kLanes];
        const PhysicsWorld::WheelGround none;
        const PhysicsWorld::WheelGround* ground[kLanes];
        for (int l = 0; l < kLanes; ++l) {
            of[l] = wheels[l < n ? l : 0];
            ground[l] = l < n && rays.hit[l] ? &rays.ground[l] : &none;
            WheelCollider& c = *of[l];
            if (l < n && lane[l] && c.steerAngle != c.steeredAngle_) {
                c.steeredAngle_ = c.steerAngle;
                c.steer_ = Euler::AngleAxis(c.steerAngle, Euler::Up);
                c.steerForward_ = c.steer_ * Euler::Forward;
            }
        }
        auto lanes = [&of](auto value) {
            return Float4{value(*of[0]), value(*of[1]), value(*of[2]), value(*of[3])};
        };
        auto grounds = [&ground](auto value) {
            return Float4{value(*ground[0]), value(*ground[1]), value(*ground[2]),
                          value(*ground[3])};
        };
        w.origin = {rays.fromX, rays.fromY, rays.fromZ};
        w.reach = rays.length;
        using Ground = PhysicsWorld::WheelGround;
        w.distance = grounds([](const Ground& g) { return g.distance; });
        w.normal = {grounds([](const Ground& g) { return g.normal.x; }),
                    grounds([](const Ground& g) { return g.normal.y; }),
                    grounds([](const Ground& g) { return g.normal.z; })};
        using Wheel = WheelCollider;
        w.steer = {lanes([](const Wheel& c) { return c.steerForward_.x; }),
                   lanes([](const Wheel& c) { return c.steerForward_.y; }),
                   lanes([](const Wheel& c) { return c.steerForward_.z; })};
        w.compression = lanes([](const Wheel& c) { return c.compression_; });
        w.spin = lanes([](const Wheel& c) { return c.angularVelocity_; });
        w.radius = lanes([](const Wheel& c) { return c.radius; });
        w.rest = lanes([](const Wheel& c) {
            return c.suspensionDistance * std::clamp(c.suspensionSpring.targetPosition, 0.0f, 1.0f);
        });
        w.spring = lanes([](const Wheel& c) { return c.suspensionSpring.spring; });
        w.damper = lanes([](const Wheel& c) { return c.suspensionSpring.damper; });
        w.mass = lanes([](const Wheel& c) { return c.mass; });
        w.motor = lanes([](const Wheel& c) { return c.motorTorque; });
        w.brake = lanes([](const Wheel& c) { return c.brakeTorque; });
        w.lift = lanes([](const Wheel& c) { return c.forceAppPointDistance; });
        w.forwardSlip = lanes([](const Wheel& c) { return c.forwardFriction.extremumSlip; });
        w.forwardValue = lanes([](const Wheel& c) { return c.forwardFriction.extremumValue; });
        w.forwardStiffness = lanes([](const Wheel& c) { return c.forwardFriction.stiffness; });
        w.sideSlip = lanes([](const Wheel& c) { return c.sidewaysFriction.extremumSlip; });
        w.sideValue = lanes([](const Wheel& c) { return c.sidewaysFriction.extremumValue; });
        w.sideStiffness = lanes([](const Wheel& c) { return c.sidewaysFriction.stiffness; });
        w.right = base.right;
        w.up = base.up;
        w.forward = base.forward;
        w.down = rays.direction;
        w.position = base.position;
        w.linearVelocity = base.linearVelocity;
        w.angularVelocity = base.angularVelocity;
        w.linearFactor = base.linearFactor;
        w.sprung = base.sprungMass;
        w.weight = base.sprungMass * physics.gravityMagnitude();
        w.dt = dt;
        w.Solve();
    }
    for (int l = 0; l < n; ++l) {
        WheelCollider& c = *wheels[l];
        if (lane[l] && w.holds[l])
            c.Keep(base, w, l, rays.ground[l], dt);
        else
            c.Settle(physics, &base,
                     {Vec3(rays.fromX[l], rays.fromY[l], rays.fromZ[l]), base.right, base.up,
                      base.forward},
                     rays.direction, rays.length[l], rays.hit[l] ? &rays.ground[l] : nullptr, dt);
    }
}

}  // namespace eng
