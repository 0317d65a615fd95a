/*
 * Ties a component to its Bullet shape and its place in the physics world. The shape is built on
 * first use and then cached; MarkShapeChanged drops it and, for a registered collider, adds the
 * collider again. Disabling and destroy requests both go through Leave.
 */
#include "engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::FindAttachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

btCollisionShape* Collider::shape() const {
    if (!shape_) {
        // The scale is baked in here; a later scale change does not alter the cached shape.
        Vec3 s = glm::abs(transform().lossyScale());
        shape_ = BuildShape(s);
        shape_->setUserPointer(const_cast<Collider*>(this));
    }
    return shape_.get();
}

void Collider::ShapePose(Vec3& position, Quat& rotation) const {
    position = transform().TransformPoint(LocalCenter());
    rotation = transform().rotation();
}

Bounds Collider::bounds() const {
    Vec3 p;
    Quat q;
    ShapePose(p, q);
    btVector3 mn, mx;
    shape()->getAabb(bt::Pose(p, q), mn, mx);
    return Bounds::FromMinMax(bt::FromBt(mn), bt::FromBt(mx));
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    // Works on the world-aligned box, so for a turned shape the result can lie off its surface.
    return bounds().ClosestPoint(point);
}

void Collider::MarkShapeChanged() {
    if (!registered_) {
        shape_.reset();
        return;
    }
    PhysicsWorld& physics = PhysicsWorld::Of(world());
    // Must precede the reset, so the collider is removed while its shape still exists.
    Leave();
    shape_.reset();
    physics.AddCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
    Leave();
}

void Collider::OnDestroyRequested() {
    Leave();
}

void Collider::Leave() {
    // A repeated call does nothing, as when OnDisable follows OnDestroyRequested.
    if (!registered_) return;
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
    registered_ = false;
}

}  // namespace eng
