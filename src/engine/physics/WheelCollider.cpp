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

// The result is used as a divisor, so axes near zero become 1.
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

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    if (s <= extremumSlip)
        return extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
    // The second test covers an asymptote at or before the extremum, where the interpolation below
    // would divide by zero or a negative width.
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    // With the default curve a slip of 0.6 gives t = 0.5 and a coefficient of 0.75.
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
    // localDown_ is already divided by the object's scale, so a travel in world units can be
    // multiplied in directly.
    position = center + localDown_ * travel;
    // steerAngle may have been set since the last solved step; steer_ is reused only while it
    // still matches.
    const Quat steer =
        steerAngle == steeredAngle_ ? steer_ : Euler::AngleAxis(steerAngle, Euler::Up);
    // The spin about the axle applies first and the steer turns the result; the other order would
    // tip the steering axis round with the wheel.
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

// Treats the wheel as a sphere of the unscaled radius around its current centre, so the answer
// follows the suspension travel.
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
    // Landing then measures its compression speed from full extension.
    compression_ = 0.0f;
    wheelCenter_ = origin + down * suspensionDistance;
    travel_ = suspensionDistance;
    // Inertia of a solid disc: 2.5 for the default mass 20 and radius 0.5. The floor keeps the
    // divisions below finite.
    const float inertia = std::max(1e-4f, 0.5f * mass * radius * radius);
    angularVelocity_ += motorTorque / inertia * dt;
    const float brake = brakeTorque / inertia * dt;
    // The brake can stop the wheel but not reverse it. With inertia 2.5, torque 100 and dt 0.02 it
    // takes off 0.8 rad/s: a speed of 3 becomes 2.2, and 0.5 becomes 0.
    angularVelocity_ = std::abs(angularVelocity_) <= brake
                           ? 0.0f
                           : angularVelocity_ - Sign(angularVelocity_) * brake;
    angularVelocity_ *= 0.99f;  // bearing friction of a free wheel
    Spin(dt);
}

void WheelCollider::Spin(float dt) {
    spinAngle_ += angularVelocity_ * dt * kRadToDeg;
    // Wrapping keeps the float angle small, so that long drives do not cost it precision.
    if (std::abs(spinAngle_) >= 360.0f) spinAngle_ = std::fmod(spinAngle_, 360.0f);
}

namespace {
// UnitOr in every lane.
inline Vec3x4 UnitOr(const Vec3x4& v, Vec3 fallback) {
    const Float4 len = Sqrt(Dot(v, v));
    return Select(len > 1e-6f, v * (1.0f / len), Splat(fallback));
}

Float4 SignOf(Float4 v) {
    return Select(v > 0.0f, Splat(1.0f), Select(v < 0.0f, Splat(-1.0f), Splat(0.0f)));
}

}  // namespace

// The tyre model, a wheel a lane: a body's wheels go through it side by
// side, a wheel stepped alone fills every lane. Each lane rounds as the model
// of one wheel in plain floats would, operation for operation.
struct WheelCollider::TyreLanes {
    struct Curve {
        Float4 extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness;
        Float4 Evaluate(Float4 slip) const;
    };
    // The wheels' tuning and torques.
    Float4 radius, rest, spring, damper, mass, motor, brake;
    Curve forwardCurve, sideCurve;
    // The contact, as in WheelContact.
    Float4 compression, compressionSpeed;
    Vec3x4 normal, heading, velocity;
    Vec3 fallbackForward, fallbackRight;
    float sprung, gravity, dt;
    // The spin (rad/s) turned by the step, and the forces.
    Float4 spin;
    Vec3x4 forward, sideways;
    Float4 load, forwardForce, sidewaysForce, forwardSlip, sidewaysSlip;

    // What the tuning, the body's share and the step give before any ray:
    // the spin change per unit torque, the rolling radius and the wheel's
    // rim mass in series with the body's share.
    Float4 perInertia, r, effective;

    void Tune(const WheelCollider* const* wheels);
    // The above, worked out as soon as the tuning is in, so that their
    // divisions are under way long before the tyre model needs them.
    void Derive();
    // forward and sideways: the heading on the ground plane, a chain of
    // square roots and divisions that, too, is best under way early.
    void Ground();
    void Solve();
    static Float4 TyreForce(const Curve& curve, Float4 load, Float4 slip, Float4 mass, float dt);
};

[[gnu::always_inline]] inline void WheelCollider::TyreLanes::Tune(const WheelCollider* const* of) {
    using Wheel = WheelCollider;
    auto lanes = [of](auto value) {
        return Float4{value(*of[0]), value(*of[1]), value(*of[2]), value(*of[3])};
    };
    radius = lanes([](const Wheel& c) { return c.radius; });
    rest = lanes([](const Wheel& c) {
        return c.suspensionDistance * std::clamp(c.suspensionSpring.targetPosition, 0.0f, 1.0f);
    });
    spring = lanes([](const Wheel& c) { return c.suspensionSpring.spring; });
    damper = lanes([](const Wheel& c) { return c.suspensionSpring.damper; });
    mass = lanes([](const Wheel& c) { return c.mass; });
    motor = lanes([](const Wheel& c) { return c.motorTorque; });
    brake = lanes([](const Wheel& c) { return c.brakeTorque; });
    auto curve = [&lanes](WheelFrictionCurve Wheel::*which) {
        return Curve{lanes([which](const Wheel& c) { return (c.*which).extremumSlip; }),
                     lanes([which](const Wheel& c) { return (c.*which).extremumValue; }),
                     lanes([which](const Wheel& c) { return (c.*which).asymptoteSlip; }),
                     lanes([which](const Wheel& c) { return (c.*which).asymptoteValue; }),
                     lanes([which](const Wheel& c) { return (c.*which).stiffness; })};
    };
    forwardCurve = curve(&Wheel::forwardFriction);
    sideCurve = curve(&Wheel::sidewaysFriction);
}

// WheelFrictionCurve::Evaluate.
[[gnu::always_inline]] inline Float4 WheelCollider::TyreLanes::Curve::Evaluate(Float4 slip) const {
    const Float4 s = Abs(slip);
    const Float4 rise =
        Select(extremumSlip > 0.0f, extremumValue * s / extremumSlip, extremumValue);
    const Float4 t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    const Float4 fall = extremumValue + (asymptoteValue - extremumValue) * t;
    const Int4 flat = (s >= asymptoteSlip) | (asymptoteSlip <= extremumSlip);
    return Select(s <= extremumSlip, rise, Select(flat, asymptoteValue, fall));
}

// The force (along the slip) that a tyre with `curve` under `load` puts on
// a slip `slip` (m/s) between two masses whose reduced mass is `mass`.
// Below the extremum the curve is a spring k * slip that is integrated
// implicitly, so a stiff tyre settles instead of ringing; beyond it the tyre
// slides at the curve's value, never reversing the slip within the step.
[[gnu::always_inline]] inline Float4 WheelCollider::TyreLanes::TyreForce(const Curve& curve,
                                                                         Float4 load, Float4 slip,
                                                                         Float4 mass, float dt) {
    const Int4 none = (slip == 0.0f) | (load <= 0.0f);
    const Float4 k = load * curve.extremumValue * curve.stiffness / curve.extremumSlip;
    const Float4 settled = slip * mass / (mass + k * dt);
    const Int4 grips = (curve.extremumSlip > 0.0f) & (Abs(settled) <= curve.extremumSlip);
    const Float4 gripping = Select(none, Splat(0.0f), k * settled);
    // Mostly every tyre grips: the sliding force, and its divisions, only
    // where one slides.
    if (!Any(~(grips | none))) return gripping;
    const Float4 stop = Abs(slip) * mass / dt;
    const Float4 slides = SignOf(slip) * Min(stop, load * curve.Evaluate(slip) * curve.stiffness);
    return Select(none, Splat(0.0f), Select(grips, k * settled, slides));
}

[[gnu::always_inline]] inline void WheelCollider::TyreLanes::Derive() {
    const Float4 inertia = Max(Splat(1e-4f), 0.5f * mass * radius * radius);
    perInertia = dt / inertia;
    r = Max(Splat(1e-3f), radius);
    // The wheel's mass at its rim against the body's share, in series.
    const Float4 wheelMass = inertia / (r * r);
    effective = wheelMass * sprung / (wheelMass + sprung);
}

[[gnu::always_inline]] inline void WheelCollider::TyreLanes::Ground() {
    forward = UnitOr(heading - normal * Dot(heading, normal), fallbackForward);
    sideways = UnitOr(Cross(normal, forward), fallbackRight);
}

[[gnu::always_inline]] inline void WheelCollider::TyreLanes::Solve() {
    // Suspension.
    load = Max(Splat(0.0f),
               sprung * gravity + spring * (compression - rest) + damper * compressionSpeed);

    const Float4 vf = Dot(velocity, forward);
    sidewaysSlip = Dot(velocity, sideways);

    // Forward: wheel spin against the ground.
    spin = spin + motor * perInertia;
    const Float4 braking = brake * perInertia;
    spin = Select(Abs(spin) <= braking, Splat(0.0f), spin - SignOf(spin) * braking);
    forwardSlip = spin * r - vf;
    forwardForce = TyreForce(forwardCurve, load, forwardSlip, effective, dt);
    spin = spin - forwardForce * r * perInertia;

    // Sideways: the tyre resists sliding across its heading.
    sidewaysForce = -TyreForce(sideCurve, load, sidewaysSlip, Splat(sprung), dt);
}

WheelForces WheelCollider::SolveContact(const WheelContact& contact, float& angularVelocity) const {
    const WheelCollider* const self[PhysicsWorld::kWheelLanes] = {this, this, this, this};
    TyreLanes t;
    t.Tune(self);
    t.compression = Splat(contact.compression);
    t.compressionSpeed = Splat(contact.compressionSpeed);
    t.normal = Splat(contact.normal);
    t.heading = Splat(contact.heading);
    t.velocity = Splat(contact.pointVelocity);
    t.fallbackForward = contact.fallbackForward;
    t.fallbackRight = contact.fallbackRight;
    t.sprung = contact.sprungMass;
    t.gravity = contact.gravity;
    t.dt = contact.dt;
    t.Derive();
    t.Ground();
    t.spin = Splat(angularVelocity);
    t.Solve();
    angularVelocity = t.spin[0];
    WheelForces out;
    out.load = t.load[0];
    out.forward = Lane(t.forward, 0);
    out.sideways = Lane(t.sideways, 0);
    out.forwardForce = t.forwardForce[0];
    out.sidewaysForce = t.sidewaysForce[0];
    out.forwardSlip = t.forwardSlip[0];
    out.sidewaysSlip = t.sidewaysSlip[0];
    return out;
}

struct WheelCollider::Frame {
    Vec3 origin;
    Vec3 right, up, forward;
};

inline bool WheelCollider::MountHolds(const WheelBody& base, std::uint32_t version) const {
    return mount_.body == base.rigidbody &&
           version - mount_.wheelVersion == base.version - mount_.bodyVersion &&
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

inline Vec3 WheelCollider::AttachOnBody(const WheelBody& base, std::uint32_t version) {
    if (!MountHolds(base, version)) Remount(base);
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

// Whether a wheel's ground stands still: not another body's.
bool StillGround(const PhysicsWorld::WheelGround& ground, const btRigidBody* own) {
    const btRigidBody* under = btRigidBody::upcast(ground.object);
    return !(under && under != own && under->getUserPointer());
}
}  // namespace

// A run's grounded wheels, a lane each: the step of a wheel on still ground
// around the tyre model, as Settle does it for one wheel.
struct WheelCollider::RunLanes {
    TyreLanes tyre;
    // Per wheel.
    Vec3x4 origin;
    Float4 reach, distance, lift;
    // The body's.
    Vec3 right, up, forward, down, position, linearVelocity, angularVelocity, linearFactor;
    // Results.
    Vec3x4 center, point, total, torque;
    Float4 travel;

    void Load(const PhysicsWorld& physics, const WheelBody& base, WheelCollider* const* wheels,
              const PhysicsWorld::WheelRays& rays, float dt);
    void Solve();
};

void WheelCollider::RunLanes::Solve() {
    travel = distance - tyre.radius;
    center = origin + Splat(down) * travel;
    const Vec3x4 rel = point - Splat(position);
    tyre.Solve();
    total = Splat(up) * tyre.load + tyre.forward * tyre.forwardForce +
            tyre.sideways * tyre.sidewaysForce;
    torque = Cross(rel + Splat(up) * lift, total * Splat(linearFactor));
}

// The wheels of one body ray together: one load of the body, one candidate
// search, and the rays side by side against each candidate. Then (SettleRun)
// the grounded wheels' tyre model side by side; each wheel's results are
// kept, and its forces added, in the order the wheels come.
std::size_t WheelCollider::CastRun(PhysicsWorld& physics, WheelCollider* const* wheels,
                                   std::size_t count, float dt) {
    constexpr int kLanes = PhysicsWorld::kWheelLanes;
    WheelCollider& first = *wheels[0];
    Rigidbody* rb = first.simulatedBody();
    const int mask = MaskOf(physics, first);
    if (!rb || !rb->body()) {
        first.SimulateOwn(physics, mask, dt);
        return 1;
    }
    Vec3 origin[kLanes];
    float length[kLanes];
    int n = 1;
    while (n < kLanes && static_cast<std::size_t>(n) < count && wheels[n]->simulatedBody() == rb &&
           MaskOf(physics, *wheels[n]) == mask)
        ++n;
    // The wheels' versions first, one after another: each is a walk up a
    // chain of Transforms seldom in the cache, and so the walks overlap.
    std::uint32_t version[kLanes];
    for (int l = 0; l < n; ++l)
        version[l] = wheels[l]->gameObject().transform().version();
    // The body after them: its reads from Bullet and its own chain overlap
    // theirs.
    WheelBody& base = physics.WheelBodyOf(*rb);
    for (int l = 0; l < n; ++l) {
        WheelCollider& w = *wheels[l];
        origin[l] = w.AttachOnBody(base, version[l]);
        length[l] = w.suspensionDistance + w.radius;
    }
    for (int l = n; l < kLanes; ++l) {
        origin[l] = origin[0];
        length[l] = length[0];
    }
    PhysicsWorld::WheelRun& run = physics.AddWheelRun();
    run.wheels = wheels;
    run.base = &base;
    PhysicsWorld::WheelRays& rays = run.rays;
    rays.count = n;
    rays.direction = -base.up;
    rays.fromX = Float4{origin[0].x, origin[1].x, origin[2].x, origin[3].x};
    rays.fromY = Float4{origin[0].y, origin[1].y, origin[2].y, origin[3].y};
    rays.fromZ = Float4{origin[0].z, origin[1].z, origin[2].z, origin[3].z};
    rays.length = Float4{length[0], length[1], length[2], length[3]};
    physics.CastWheelRays(rb, mask, rays);
    return static_cast<std::size_t>(n);
}

void WheelCollider::SettleRun(PhysicsWorld& physics, PhysicsWorld::WheelRun& run, float dt) {
    WheelBody& base = *run.base;
    const PhysicsWorld::WheelRays& rays = run.rays;
    if (base.driven && dt > 0.0f) {
        SettleLanes(physics, base, run.wheels, rays, dt);
        return;
    }
    for (int l = 0; l < rays.count; ++l)
        run.wheels[l]->Settle(
            physics, &base,
            {Vec3(rays.fromX[l], rays.fromY[l], rays.fromZ[l]), base.right, base.up, base.forward},
            rays.direction, rays.length[l], rays.hit[l] ? &rays.ground[l] : nullptr, dt);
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
    const TyreLanes& t = w.tyre;
    grounded_ = true;
    compression_ = t.compression[l];
    travel_ = w.travel[l];
    wheelCenter_ = Lane(w.center, l);
    hit_.collider = ground.collider;
    hit_.point = Lane(w.point, l);
    hit_.normal = ground.normal;
    hit_.force = t.load[l];
    hit_.forwardDir = Lane(t.forward, l);
    hit_.sidewaysDir = Lane(t.sideways, l);
    hit_.forwardSlip = t.forwardSlip[l];
    hit_.sidewaysSlip = t.sidewaysSlip[l];
    angularVelocity_ = t.spin[l];
    base.force += Lane(w.total, l);
    base.torque += Lane(w.torque, l);
    base.pending = true;
    Spin(dt);
}

inline void WheelCollider::Steer() {
    if (steerAngle == steeredAngle_) return;
    steeredAngle_ = steerAngle;
    steer_ = Euler::AngleAxis(steerAngle, Euler::Up);
    steerForward_ = steer_ * Euler::Forward;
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

    Steer();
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
    const WheelForces f = SolveContact(contact, angularVelocity_);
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

// The run's lanes from its wheels and rays; the lanes past the run's end
// repeat its first wheel.
void WheelCollider::RunLanes::Load(const PhysicsWorld& physics, const WheelBody& base,
                                   WheelCollider* const* wheels,
                                   const PhysicsWorld::WheelRays& rays, float dt) {
    using Ground = PhysicsWorld::WheelGround;
    using Wheel = WheelCollider;
    const Ground none;
    WheelCollider* of[PhysicsWorld::kWheelLanes];
    const Ground* ground[PhysicsWorld::kWheelLanes];
    for (int l = 0; l < PhysicsWorld::kWheelLanes; ++l) {
        of[l] = wheels[l < rays.count ? l : 0];
        ground[l] = l < rays.count && rays.hit[l] ? &rays.ground[l] : &none;
    }
    auto lanes = [&of](auto value) {
        return Float4{value(*of[0]), value(*of[1]), value(*of[2]), value(*of[3])};
    };
    auto grounds = [&ground](auto value) {
        return Float4{value(*ground[0]), value(*ground[1]), value(*ground[2]), value(*ground[3])};
    };
    // First what starts the longest chains of the tyre model (the heading
    // on the ground, the compression's speed), then the tuning while they
    // run.
    tyre.normal = {grounds([](const Ground& g) { return g.normal.x; }),
                   grounds([](const Ground& g) { return g.normal.y; }),
                   grounds([](const Ground& g) { return g.normal.z; })};
    const Vec3x4 steer = {lanes([](const Wheel& c) { return c.steerForward_.x; }),
                          lanes([](const Wheel& c) { return c.steerForward_.y; }),
                          lanes([](const Wheel& c) { return c.steerForward_.z; })};
    tyre.heading =
        Splat(base.right) * steer.x + Splat(base.up) * steer.y + Splat(base.forward) * steer.z;
    tyre.fallbackForward = base.forward;
    tyre.fallbackRight = base.right;
    tyre.Ground();
    origin = {rays.fromX, rays.fromY, rays.fromZ};
    reach = rays.length;
    distance = grounds([](const Ground& g) { return g.distance; });
    const Float4 previous = lanes([](const Wheel& c) { return c.compression_; });
    const Float4 x = reach - distance;
    tyre.compression = x;
    tyre.compressionSpeed = (x - previous) / dt;
    down = rays.direction;
    point = origin + Splat(down) * distance;
    tyre.velocity = Splat(base.linearVelocity) +
                    Cross(Splat(base.angularVelocity), point - Splat(base.position));
    tyre.Tune(of);
    tyre.spin = lanes([](const Wheel& c) { return c.angularVelocity_; });
    tyre.sprung = base.sprungMass;
    tyre.gravity = physics.gravityMagnitude();
    tyre.dt = dt;
    tyre.Derive();
    lift = lanes([](const Wheel& c) { return c.forceAppPointDistance; });
    right = base.right;
    up = base.up;
    forward = base.forward;
    position = base.position;
    linearVelocity = base.linearVelocity;
    angularVelocity = base.angularVelocity;
    linearFactor = base.linearFactor;
}

void WheelCollider::SettleLanes(PhysicsWorld& physics, WheelBody& base,
                                WheelCollider* const* wheels, const PhysicsWorld::WheelRays& rays,
                                float dt) {
    const int n = rays.count;
    const btRigidBody* own = base.rigidbody->body();
    bool lane[PhysicsWorld::kWheelLanes] = {};
    bool any = false;
    for (int l = 0; l < n; ++l) {
        lane[l] = rays.hit[l] && StillGround(rays.ground[l], own);
        if (lane[l]) wheels[l]->Steer();
        any = any || lane[l];
    }
    RunLanes w;
    if (any) {
        w.Load(physics, base, wheels, rays, dt);
        w.Solve();
    }
    for (int l = 0; l < n; ++l) {
        WheelCollider& c = *wheels[l];
        if (lane[l])
            c.Keep(base, w, l, rays.ground[l], dt);
        else
            c.Settle(physics, &base,
                     {Vec3(rays.fromX[l], rays.fromY[l], rays.fromZ[l]), base.right, base.up,
                      base.forward},
                     rays.direction, rays.length[l], rays.hit[l] ? &rays.ground[l] : nullptr, dt);
    }
}

}  // namespace eng
