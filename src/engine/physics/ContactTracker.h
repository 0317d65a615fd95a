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
class WheelCollider;
class World;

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
    // once, on entry, and live as long as the pair does. Its stay route is
    // routes_[side[0], side[3]), by receiving side (the trigger's object,
    // the other collider's, its body's), built when routeEpoch falls behind.
    struct TriggerPair {
        TriggerPair(std::uint64_t t, std::uint64_t o, Collider* tc, Collider* oc)
            : triggerId(t), otherId(o), trigger(tc), other(oc), triggerRaw(tc), otherRaw(oc) {}
        std::uint64_t triggerId;
        std::uint64_t otherId;
        Ref<Collider> trigger;
        Ref<Collider> other;
        Collider* triggerRaw;
        Collider* otherRaw;
        std::uint32_t routeEpoch = 0;
        std::uint32_t side[4] = {};
        bool Before(const Overlap& o) const {
            return triggerId != o.triggerId ? triggerId < o.triggerId : otherId < o.otherId;
        }
        bool After(const Overlap& o) const {
            return triggerId != o.triggerId ? triggerId > o.triggerId : otherId > o.otherId;
        }
    };
    // What a step needs of each trigger volume; kept from step to step while
    // the trigger neither moves nor rides on a body and nothing registers or
    // leaves.
    struct Volume {
        Collider* collider;
        std::uint64_t id;  // the collider's
        const btCollisionShape* shape;
        int kind;               // the shape's Bullet type
        btVector3 half;         // a box's half extents
        btScalar radius;        // a sphere's radius
        std::uint32_t version;  // of the trigger's Transform when worked out
        btTransform pose;
        btVector3 min, max;
        std::uint32_t bit;   // the trigger's layer
        std::uint32_t mask;  // the layers it meets
        Rigidbody* attached;
        bool alignedBox;  // an unturned box: its bounds are the box itself
    };
    // A shape that can be inside a trigger: one child of a body's compound
    // or a wheel (child < 0). Grouped by body, in collider-id order within
    // it; a body's colliders register together, so walking the volumes in
    // id order and the bodies' parts in theirs gives the overlaps sorted.
    struct Part {
        Collider* collider;
        std::uint64_t id;
        std::uint32_t body;  // index into bodies_
        int child;
        // A compound child's pose, worked out on first need in a step; a
        // wheel's layer mask.
        btTransform pose;
        std::int64_t poseStep;
        std::uint32_t mask;
    };
    // Whether a volume holds none of a body's parts, maybe some (each is
    // tested) or all of them (the body's bounds lie inside an axis-aligned
    // box volume).
    enum class Reach : std::uint8_t { None, Some, All };
    // What one step needs of each body: the bounds of its compound and of
    // its wheels, and its layer. Its parts are parts_[firstPart, endPart).
    struct BodyBounds {
        Rigidbody* body;
        std::uint32_t firstPart, endPart;
        btVector3 min, max;
        btVector3 centresMin, centresMax;  // of the wheels
        btVector3 wheelsMin, wheelsMax;
        btVector3 allMin, allMax;  // around both
        std::uint32_t bit;
        bool inWorld;
        bool hasWheels;
    };
    // One manifold's touch this step, gathered without taking references.
    struct Touch {
        std::uint64_t idA;
        std::uint64_t idB;
        Collider* a;
        Collider* b;
        Vec3 point;
        Vec3 normalOnB;  // from B towards A
        float impulse;
        std::uint32_t order;  // the manifold's place this step
        // Pair order, then the manifolds' order: what a stable sort gives,
        // without the buffer std::stable_sort takes.
        static bool InStepOrder(const Touch& x, const Touch& y) {
            if (x.idA != y.idA) return x.idA < y.idA;
            if (x.idB != y.idB) return x.idB < y.idB;
            return x.order < y.order;
        }
        bool SameAs(const Touch& o) const { return idA == o.idA && idB == o.idB; }
    };
    // A touching collider pair; its references are taken once, when it
    // starts touching, and live as long as the pair does.
    struct ContactPair {
        std::uint64_t idA;
        std::uint64_t idB;
        Ref<Collider> a;
        Ref<Collider> b;
        std::int64_t lastSeen = 0;
        Vec3 point{0.0f};
        Vec3 normalOnB{0.0f};  // from B towards A
        float impulse = 0.0f;
        bool Before(const Touch& t) const { return idA != t.idA ? idA < t.idA : idB < t.idB; }
        bool After(const Touch& t) const { return idA != t.idA ? idA > t.idA : idB > t.idB; }
        void Take(const Touch& t, std::int64_t step) {
            lastSeen = step;
            point = t.point;
            normalOnB = t.normalOnB;
            impulse = t.impulse;
        }
    };
    // The callbacks; a receiver whose class turned out not to override one
    // is skipped.
    using Kind = Behaviour::Callback;
    // One behaviour that takes a pair's stays, worked out once per pair and
    // kept while the world's structure stands (no component, object or
    // enabled state changed, no collider forgotten): a steady stay is then
    // a walk of its route and one virtual call per receiver.
    struct Route {
        Ref<Behaviour> behaviour;
        Behaviour* raw;
        Collider* argument;  // the pair's collider the callback is given
        std::uint32_t pair;  // its pair's index in pairs_, while flat_
    };
    enum Side : std::uint8_t { kTriggerSide, kOtherSide, kBodySide, kSideCount };
    // An event to send: an index into pairs_ (enter, stay), exited_ (exit)
    // or collisions_ (collision enter).
    struct Pending {
        Kind kind;
        std::uint32_t index;
    };

    // This step's overlaps and touches against the last step's: the events.
    void Track(PhysicsWorld& physics, std::int64_t step);
    void CollectVolumes(PhysicsWorld& physics);
    static void PlaceVolume(Volume& v);
    void CollectManifolds(PhysicsWorld& physics);
    void RefreshParts(PhysicsWorld& physics);
    void BoundParts(PhysicsWorld& physics);
    void CollectParts(PhysicsWorld& physics, std::int64_t step);
    static inline Reach ReachOf(const Volume& v, const btVector3& min, const btVector3& max);
    static inline Reach WheelsReach(const Volume& v, const BodyBounds& b);
    static bool CentreInside(const Volume& v, const btVector3& c);
    static bool WheelInside(const WheelCollider& wheel, const Volume& v);
    static inline bool ChildInside(Part& p, const BodyBounds& b, const Volume& v,
                                   std::int64_t step);
    static bool ChildOverlaps(Part& p, const BodyBounds& b, const Volume& v, std::int64_t step);
    // The usual step finds the last step's pairs again, in their order:
    // while it does, an overlap only moves a count along pairs_; the list is
    // written from the first one that differs.
    void AddOverlap(std::uint64_t triggerId, std::uint64_t otherId, Collider* trigger,
                    Collider* other) {
        if (overlapsAsBefore_ && matched_ < pairCount_ && pairs_[matched_].triggerId == triggerId &&
            pairs_[matched_].otherId == otherId) {
            ++matched_;
            return;
        }
        AddNewOverlap(triggerId, otherId, trigger, other);
    }
    void AddNewOverlap(std::uint64_t triggerId, std::uint64_t otherId, Collider* trigger,
                       Collider* other);
    void TakeOverlaps();
    void DiffTriggers();
    void DiffContacts(std::int64_t step);
    void Dispatch();
    void ForgetNow(std::uint64_t colliderId);
    void SendTrigger(Kind kind, const TriggerPair& pair, int fromSide = kTriggerSide);
    // Whether nothing that the routes rely on has moved since they were built.
    bool Steady() const;
    void RefreshRoutes();
    // A pair that ends leaves its route behind in routes_.
    void Abandon(const TriggerPair& pair);
    void BuildRoute(TriggerPair& pair);
    inline bool SendStayMoved(const Route& route, const World& world, std::uint64_t structure);
    void SendStays(std::size_t first, std::size_t last);
    // Stays after the structure moved: each pair as SendTrigger sends it.
    void SendStaysChecked(std::size_t first, std::size_t last);
    void Flatten();
    bool InPairOrder() const;
    void LayOutRoutes();
    void SendFlatStays();
    void SendStayRest(const TriggerPair& pair, std::uint32_t called);
    // The rest of a side's route after the structure moved: each receiver
    // checked as SendTriggerTo checks it.
    void SendStayChecked(const TriggerPair& pair, int side, std::uint32_t from);
    // `own` is the collider whose object (or body) receives; `argument`
    // the one the callbacks are given.
    static void SendTriggerTo(SceneObject& receiver, ReceiverCache& cache, Kind kind,
                              const Ref<Collider>& own, const Ref<Collider>& argument);
    void SendCollision(Collider& self, Collider& other, Vec3 point, Vec3 normalTowardsSelf,
                       float impulse);

    std::vector<Volume> volumes_;
    std::vector<Part> parts_;
    std::vector<BodyBounds> bodies_;
    std::uint64_t partsLayout_ = 0;  // the physics layout parts_ was built for
    std::uint64_t volumesLayout_ = 0;
    std::vector<Overlap> overlaps_;
    bool overlapsAscend_ = true;  // in (trigger, collider) order so far
    // The same as pairs_ so far: the first matched_ of them, not yet
    // copied into overlaps_.
    bool overlapsAsBefore_ = true;
    std::size_t matched_ = 0;
    std::size_t pairCount_ = 0;  // pairs_.size() while the overlaps are gathered
    std::vector<TriggerPair> pairs_, nextPairs_, exited_;
    std::vector<Touch> touching_;
    std::vector<ContactPair> contacts_, merged_, collisions_;
    std::vector<Pending> pending_;
    // The usual step: every pair stays, and pending_ holds only collisions.
    bool staysOnly_ = false;
    std::vector<std::uint64_t> forgotten_;
    bool dispatching_ = false;
    World* world_ = nullptr;
    std::vector<Route> routes_, laidOut_;
    std::uint32_t routeEpoch_ = 1;
    std::uint64_t routeStructure_ = 0;  // the world's structure version the routes are for
    bool routesStale_ = false;          // a receiver turned out to ignore stays
    std::size_t abandoned_ = 0;         // entries of routes_ no pair uses
    // Every pair's route lies in routes_[flatBegin_, flatEnd_), one after
    // the other in pair order.
    bool flat_ = false;
    std::uint32_t flatBegin_ = 0, flatEnd_ = 0;
};

}  // namespace eng
