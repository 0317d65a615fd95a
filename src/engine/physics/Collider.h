#pragma once
// Base of every collision shape on a SceneObject. A collider belongs to the
// nearest Rigidbody on its object or a parent (its attachedRigidbody) or, with
// none, is static. It registers with the world's PhysicsWorld while active
// and enabled and leaves it at once when destroyed. Triggers report overlaps
// (OnTriggerEnter/Stay/Exit) instead of colliding. Shape sizes take the
// object's scale when the collider (or its body) is (re)built.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ReceiverCache.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with, or nullptr when static. Trigger
    // callbacks ask it of every collider they get: kept while registered.
    Rigidbody* attachedRigidbody() const {
        return registered_ ? attached_ : FindAttachedRigidbody();
    }
    // World-space box around the shape (built on demand).
    Bounds bounds() const;
    // Point of this collider nearest to `point` (the point itself inside);
    // exact for boxes and spheres, the bounds' nearest point otherwise.
    virtual Vec3 ClosestPoint(Vec3 point) const;

    // Call after changing a shape field of a registered collider.
    void MarkShapeChanged();

    // --- physics layer internals ---
    std::uint64_t physicsId() const { return id_; }
    btCollisionShape* shape() const;
    btCollisionObject* ownObject() const { return object_.get(); }
    // Pose of the shape's centre in world space.
    void ShapePose(Vec3& position, Quat& rotation) const;
    virtual bool isWheel() const { return false; }
    // The registered body this collider moves with (nullptr when static).
    Rigidbody* simulatedBody() const { return body_; }
    // The behaviours on this component's object, for physics callbacks.
    ReceiverCache& receivers() { return receivers_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyRequested() override;
    // A fresh shape from the current fields and the object's scale.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const = 0;
    // Offset of the shape's centre in the object's local frame (unscaled).
    virtual Vec3 LocalCenter() const { return Vec3(0.0f); }

  private:
    friend class PhysicsWorld;
    void Leave();
    Rigidbody* FindAttachedRigidbody() const;

    std::uint64_t id_ = 0;
    bool registered_ = false;
    mutable std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static/trigger colliders only
    std::uint32_t syncedVersion_ = 0;
    int layer_ = 0;  // the layer its Bullet filter was made for
    ReceiverCache receivers_;
    Rigidbody* body_ = nullptr;      // the body whose compound holds it
    Rigidbody* attached_ = nullptr;  // the nearest body above it when registered
};

}  // namespace eng
