/*
 * Keeps a body's settings and turns them into calls on its Bullet body. Setters store their value
 * first, so one made before the Bullet body exists is kept, and ApplyMassProperties and ApplyFlags
 * hand the stored values to Bullet when a body is there. Velocities and forces go straight to
 * Bullet and are dropped without a body or on a kinematic one. Poses are read from and written to
 * the Transform, which PhysicsWorld syncs with Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Bullet damps by (1 - d)^dt; the engine's drag takes drag * dt of the
// velocity per step. This d makes the two agree at the fixed step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Drag 5 at dt 0.02 keeps 0.9 per step; 0.9^50 is about 0.005, so d is about 0.995, and
    // Bullet's 0.005^0.02 gives 0.9 again. Once drag * dt reaches 1, keep is 0 and the velocity is
    // gone after one step.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// Defined here because the header only forward-declares the Bullet types its unique_ptrs delete.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(world()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}

void Rigidbody::OnDestroyRequested() {
    Leave();
}

void Rigidbody::Leave() {
    // Disabling and a requested destroy both end here; the flag makes the second call do nothing.
    if (!registered_) return;
    // GetSystem rather than Of, which would add a physics system just to leave it.
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->RemoveBody(*this);
    registered_ = false;
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes mass 0 as immovable, so a dynamic body keeps at least a tiny mass.
    mass_ = std::max(mass, 1e-7f);
    ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    ApplyFlags();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplyFlags();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyFlags();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (registered_) PhysicsWorld::Of(world()).RefreshBodyFlags(*this);
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    // The compound must be rebuilt around the new centre, so the body is only marked here.
    if (registered_) PhysicsWorld::Of(world()).MarkBodyShapeDirty(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return transform().position() + transform().rotation() * centerOfMass_;
}

void Rigidbody::ApplyMassProperties() {
    if (!body_ || !compound_) return;
    if (isKinematic_) {
        // Mass 0 gives an inverse mass of 0: no force or contact moves a kinematic body. inertia_
        // keeps its last dynamic value.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Without child shapes the inertia stays zero, which Bullet treats as no turning under
        // torque.
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        inertia_ = bt::FromBt(inertia);
        body_->setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; the world tensor that AddTorque reads is
    // refreshed here.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyFlags() {
    if (!body_) return;
    const float dt = world().time().fixedDeltaTime;
    body_->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
    // Keeps the Bullet world from overwriting the body's own gravity set below, which is zero when
    // gravity is off.
    int flags = body_->getFlags() | BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(flags);
    Vec3 g = useGravity_ && !isKinematic_ ? PhysicsWorld::Of(world()).gravity() : Vec3(0.0f);
    body_->setGravity(bt::ToBt(g));
}

Vec3 Rigidbody::velocity() const {
    return body_ ? bt::FromBt(body_->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(bt::ToBt(v));
    // Setting zero leaves a sleeping body asleep.
    if (glm::dot(v, v) > 0.0f) body_->activate();
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? bt::FromBt(body_->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!body_ || isKinematic_) return;
    body_->setAngularVelocity(bt::ToBt(w));
    if (glm::dot(w, w) > 0.0f) body_->activate();
}

Vec3 Rigidbody::position() const {
    return transform().position();
}

Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(Vec3 p) {
    transform().SetPosition(p);
}

void Rigidbody::MoveRotation(Quat q) {
    transform().SetRotation(q);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    if (!body_) return Vec3(0.0f);
    // Bullet wants the offset from the centre of mass, in world axes.
    return bt::FromBt(
        body_->getVelocityInLocalPoint(bt::ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// What btCollisionObject::activate() does, without its call when the body
// is awake already (the usual case: forces go to moving bodies).
void Rigidbody::Activate() {
    if (body_->getActivationState() == ACTIVE_TAG && body_->getDeactivationTime() == 0.0f) return;
    body_->activate();
}

// Waking the body touches neither the force sum nor the velocity, so it
// comes last: nothing is left to keep across its call.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = body_.get();
    if (!body || isKinematic_) return;
    btVector3 f = bt::ToBt(force);
    // Bullet divides by the mass, so this cancels it: at mass 2, a velocity change of 3 becomes an
    // impulse of 6 and adds 3 m/s.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body->applyCentralForce(f);
    else
        body->applyCentralImpulse(f);
    Activate();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->activate();
    const btVector3 t = bt::ToBt(torque);
    // Acceleration and velocity change are angular quantities: scale them
    // by the world inertia tensor so the body's shape does not matter.
    const btMatrix3x3& invI = body_->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the inertia I; Bullet then turns the torque I * a
            // back into a.
            body_->applyTorque(invI.inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t);
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->activate();
    const btVector3 rel = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
    const btVector3 f = bt::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        // Only the mass is cancelled here; the spin from an off-centre push still depends on the
        // inertia.
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, rel);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const Vec3 origin = center - Vec3(0.0f, upwardsModifier, 0.0f);
    // The centre of mass is the starting candidate, so a body without usable colliders is still
    // pushed.
    Vec3 nearest = worldCenterOfMass();
    float best = glm::length(nearest - origin);
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        // Child colliders may belong to another body; triggers and wheels are no surface for the
        // blast.
        if (c->attachedRigidbody() != this || c->isTrigger || c->isWheel()) continue;
        Vec3 p = c->ClosestPoint(origin);
        float d = glm::length(p - origin);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    if (radius > 0.0f && best > radius) return;
    // With radius 10 and the closest point 2.5 away, 0.75 of the force is left. A radius of 0 or
    // less means full force at any distance.
    const float falloff = radius > 0.0f ? 1.0f - best / radius : 1.0f;
    Vec3 dir = worldCenterOfMass() - origin;
    const float len = glm::length(dir);
    // A blast right at the centre of mass has no direction, so it pushes straight up.
    dir = len > 1e-6f ? dir / len : Vec3(0.0f, 1.0f, 0.0f);
    // The push points along the centre of mass but acts at the closest point, so an off-centre hit
    // also spins the body.
    AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

bool Rigidbody::isSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // Forced, since a plain activate() skips static and kinematic bodies.
    if (body_) body_->activate(true);
}

}  // namespace eng
