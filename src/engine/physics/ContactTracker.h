#pragma once
// Turns the contacts of one physics step into the behaviours' callbacks:
// OnTriggerEnter/Stay/Exit per (trigger, collider) pair, found by comparing
// this step's overlaps with the last step's, and OnCollisionEnter per
// collider pair. Contacts flicker, so a touching pair counts as ended only
// after kContactHysteresisSteps steps without contact. Triggers are tested
// here against every body's shapes (exact for boxes and spheres), not in
// Bullet's narrow phase, which would build contact manifolds for nothing.
// Wheels count as colliders for triggers (their sphere at the wheel's
// centre). Events are gathered first and dispatched after, in collider-id
// order; the pair list stays put while they go out, so a callback that
// destroys or disables objects never changes a list being walked. A pair
// takes its references once, on entry, so a steady overlap costs no
// reference counting.

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ReceiverCache.h"

class btCollisionShape;

namespace eng {

class Behaviour;
class Collider;
class PhysicsWorld;
class Rigidbody;
class SceneObject;

class ContactTracker {
  public:
    static constexpr int kContactHysteresisSteps = 5;
    // Contacts closer than this (m) count as touching.
    static constexpr float kTouchDistance = 0.01f;

    // Makes room for a race's worth of pairs up front, so the steps of a
    // race grow no lists.
    ContactTracker();

    void Update(PhysicsWorld& physics, std::int64_t step);
    // Drops every pair of a collider leaving the world; it gets no exit.
    // Called from a callback, the drop waits until the callbacks are over.
    void Forget(std::uint64_t colliderId);

    std::size_t triggerPairCount() const { return pairs_.size(); }
    std::size_t contactPairCount() const { return contacts_.size(); }

  private:
    // One step's overlap, gathered without taking references: nothing can
    // be freed between gathering and diffing.
    struct Overlap {
        std::uint64_t triggerId;
        std::uint64_t otherId;
        Collider* trigger;
        Collider* other;
        bool operator<(const Overlap& o) const {
            return triggerId != o.triggerId ? triggerId < o.triggerId : otherId < o.otherId;
        }
        bool SameAs(const Overlap& o) const {
            return triggerId == o.triggerId && otherId == o.otherId;
        }
    };
    // A (trigger, collider) pair that overlaps; its references are taken
    // once, on entry, and live as long as the pair does.
    struct TriggerPair {
        std::uint64_t triggerId;
        std::uint64_t otherId;
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool Before(const Overlap& o) const {
            return triggerId != o.triggerId ? triggerId < o.triggerId : otherId < o.otherId;
        }
        bool After(const Overlap& o) const {
            return triggerId != o.triggerId ? triggerId > o.triggerId : otherId > o.otherId;
        }
    };
    // What one step needs of each trigger volume, worked out once per step.
    struct Volume {
        Collider* collider;
        const btCollisionShape* shape;
        btTransform pose;
        btVector3 min, max;
        std::uint32_t bit;   // the trigger's layer
        std::uint32_t mask;  // the layers it meets
        Rigidbody* attached;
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
        std::uint32_t order = 0;  // the manifold's place this step
        bool operator<(const ContactPair& o) const {
            return idA != o.idA ? idA < o.idA : idB < o.idB;
        }
        // Pair order, then the manifolds' order: what a stable sort gives,
        // without the buffer std::stable_sort takes.
        static bool InStepOrder(const ContactPair& x, const ContactPair& y) {
            if (x.idA != y.idA) return x.idA < y.idA;
            if (x.idB != y.idB) return x.idB < y.idB;
            return x.order < y.order;
        }
        bool SameAs(const ContactPair& o) const { return idA == o.idA && idB == o.idB; }
    };
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    // An event to send: an index into pairs_ (enter, stay), exited_ (exit)
    // or collisions_ (collision enter).
    struct Pending {
        Kind kind;
        std::uint32_t index;
    };

    void CollectVolumes(PhysicsWorld& physics);
    void CollectManifolds(PhysicsWorld& physics, std::int64_t step);
    void CollectBodies(PhysicsWorld& physics);
    void CollectWheels(PhysicsWorld& physics);
    void DiffTriggers();
    void DiffContacts(std::int64_t step);
    void Dispatch();
    void ForgetNow(std::uint64_t colliderId);
    void SendTrigger(Kind kind, const TriggerPair& pair);
    // `own` is the collider whose object (or body) receives; `argument`
    // the one the callbacks are given.
    static void SendTriggerTo(SceneObject& receiver, ReceiverCache& cache, Kind kind,
                              const Ref<Collider>& own, const Ref<Collider>& argument);
    void SendCollision(Collider& self, Collider& other, Vec3 point, Vec3 normalTowardsSelf,
                       float impulse);

    std::vector<Volume> volumes_;
    std::vector<Overlap> overlaps_;
    std::vector<TriggerPair> pairs_, nextPairs_, exited_;
    std::vector<ContactPair> touching_, contacts_, merged_, collisions_;
    std::vector<Pending> pending_;
    std::vector<std::uint64_t> forgotten_;
    bool dispatching_ = false;
};

}  // namespace eng
