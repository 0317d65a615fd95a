#pragma once
// Turns the contacts of one physics step into the behaviours' callbacks:
// OnTriggerEnter/Stay/Exit per (trigger, collider) pair, found by comparing
// this step's overlaps with the last step's, and OnCollisionEnter per
// collider pair. Contacts flicker, so a touching pair counts as ended only
// after kContactHysteresisSteps steps without contact. Triggers are tested
// here against every body's shapes (exact for boxes and spheres), not in
// Bullet's narrow phase, which would build contact manifolds for nothing.
// Wheels count as
// colliders for triggers (their sphere at the wheel's centre). Events are
// gathered first and dispatched after, in collider-id order, so a callback
// that destroys objects never changes a list being walked.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ReceiverCache.h"

namespace eng {

class Behaviour;
class Collider;
class PhysicsWorld;
class SceneObject;

class ContactTracker {
  public:
    static constexpr int kContactHysteresisSteps = 5;
    // Contacts closer than this (m) count as touching.
    static constexpr float kTouchDistance = 0.01f;

    void Update(PhysicsWorld& physics, std::int64_t step);
    // Drops every pair of a collider leaving the world; it gets no exit.
    void Forget(std::uint64_t colliderId);

    std::size_t triggerPairCount() const { return previous_.size(); }
    std::size_t contactPairCount() const { return contacts_.size(); }

  private:
    struct TriggerPair {
        std::uint64_t triggerId;
        std::uint64_t otherId;
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool operator<(const TriggerPair& o) const {
            return triggerId != o.triggerId ? triggerId < o.triggerId : otherId < o.otherId;
        }
        bool SameAs(const TriggerPair& o) const {
            return triggerId == o.triggerId && otherId == o.otherId;
        }
    };
    struct ContactPair {
        std::uint64_t idA;
        std::uint64_t idB;
        Ref<Collider> a;
        Ref<Collider> b;
        std::int64_t lastSeen = 0;
        Vec3 point{0.0f};
        Vec3 normalOnB{0.0f};  // from B towards A
        float impulse = 0.0f;
        bool operator<(const ContactPair& o) const {
            return idA != o.idA ? idA < o.idA : idB < o.idB;
        }
        bool SameAs(const ContactPair& o) const { return idA == o.idA && idB == o.idB; }
    };
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Pending {
        Kind kind;
        Ref<Collider> a;  // trigger, or collider A
        Ref<Collider> b;
        Vec3 point{0.0f};
        Vec3 normalOnB{0.0f};
        float impulse = 0.0f;
    };

    void CollectManifolds(PhysicsWorld& physics, std::int64_t step);
    void CollectBodies(PhysicsWorld& physics);
    void CollectWheels(PhysicsWorld& physics);
    void DiffTriggers();
    void DiffContacts(std::int64_t step);
    void Dispatch();
    void SendTrigger(Kind kind, Collider& trigger, Collider& other);
    static void SendTriggerTo(SceneObject& receiver, ReceiverCache& cache, Kind kind,
                              Collider& other);
    void SendCollision(Collider& self, Collider& other, Vec3 point, Vec3 normalTowardsSelf,
                       float impulse);

    std::vector<TriggerPair> current_, previous_;
    std::vector<ContactPair> touching_, contacts_, merged_;
    std::vector<Pending> pending_;
    std::vector<Bounds> triggerBounds_;
};

}  // namespace eng
