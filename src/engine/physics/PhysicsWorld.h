#pragma once
// The World's physics system on Bullet. Owns the Bullet world; rigid bodies,
// colliders and wheels register with it while active. One FixedStep, after
// every FixedUpdate: bodies moved by code are synced in, wheels apply their
// forces, Bullet steps once by the fixed step, poses are written back to the
// Transforms, then trigger and collision callbacks run (ContactTracker).
// Queries (ray, sphere cast, overlap) answer against the last synced state.
// Everything runs on the main thread; the same inputs replay bit-identically
// (registration order and collider ids fix every iteration order).

#include <LinearMath/btTransform.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Lanes.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelBody.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btGhostPairCallback;
class btBoxShape;
struct btBroadphaseProxy;
class btVector3;

namespace eng {

class World;
class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld : public WorldSystem {
  public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics system, added on first use.
    static PhysicsWorld& Of(World& world);

    Vec3 gravity() const { return gravity_; }
    float gravityMagnitude() const { return gravityMagnitude_; }
    void SetGravity(Vec3 g);

    // Layer collision matrix; every pair collides until ignored.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    std::uint32_t CollisionMaskOf(int layer) const {
        return masks_.at(static_cast<std::size_t>(layer));
    }

    // --- queries; triggers are skipped unless hitTriggers ---
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = false);
    // Every collider a sphere touches while moving from origin along
    // direction over maxDistance, nearest first. Colliders the sphere
    // already overlaps at the start are reported with distance 0 and the
    // point of the collider nearest to origin (so a sweep of length 0 is an
    // overlap query).
    std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance, std::uint32_t layerMask = kAllLayers,
                                          bool hitTriggers = false);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         bool hitTriggers = false);
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                      std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false);

    // --- the step ---
    void FixedStep(float dt) override;
    // Applies pending registrations and code moves without stepping
    // (queries call it; tests may too).
    void SyncTransforms();
    std::int64_t stepCount() const { return steps_; }
    // Bodies that became non-finite and were put back at rest.
    std::int64_t invalidBodyCount() const { return invalidBodies_; }
    const ContactTracker& contacts() const { return contacts_; }
    // Moves whenever a body, collider or wheel joins or leaves the world or a
    // body's compound is rebuilt; what is cached per shape is stale then.
    std::uint64_t layoutVersion() const { return layoutVersion_; }

    // --- registration (Rigidbody, Collider, WheelCollider) ---
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkBodyShapeDirty(Rigidbody& body);
    void RefreshBodyFlags(Rigidbody& body);
    // What a wheel's ray hit: the collider, the object (a body's or the
    // collider's own), the distance along the ray and the unit normal.
    struct WheelGround {
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
        float distance = 0.0f;
        Vec3 normal{0.0f};
    };
    // The rays of up to kWheelLanes wheels of one body (or of one wheel
    // without a body), all along one unit direction, one lane each; the
    // lanes past count repeat lane 0.
    static constexpr int kWheelLanes = 4;
    struct WheelRays {
        int count = 0;
        Vec3 direction{0.0f};
        Float4 fromX, fromY, fromZ, length;
        bool hit[kWheelLanes];
        WheelGround ground[kWheelLanes];
    };
    // Each ray's nearest hit (from, over its length) among what the ray's
    // box touches on the collision mask, skipping `own`'s body and triggers.
    void CastWheelRays(const Rigidbody* own, int mask, WheelRays& rays);
    // A run of wheels on one body whose rays are cast and whose forces are
    // still to come. The wheels step in two passes, every run's rays first,
    // then every run's forces: one run's tyre model, long chains of
    // divisions and square roots, then overlaps the next one's instead of
    // lying a whole ray cast away from it. The rays read nothing that the
    // forces change (forces move nothing before the Bullet step).
    struct WheelRun {
        WheelCollider* const* wheels;
        WheelBody* base;
        WheelRays rays;
    };
    // One step of `wheels` (WheelCollider::CastRun, then SettleRun).
    void StepWheels(WheelCollider* const* wheels, std::size_t count, float dt);
    // The wheels' view of a body in this pass (see WheelBody): the last
    // run's body, or a new one.
    WheelBody& WheelBodyOf(Rigidbody& body);
    // A new run, for the caster to fill.
    WheelRun& AddWheelRun() { return wheelRuns_[wheelRunCount_++]; }

    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    World& world() { return world_; }
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    const std::vector<Collider*>& triggers() const { return triggers_; }
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

  private:
    void RebuildBody(Rigidbody& body);
    void AddStaticCollider(Collider& collider);
    void SyncStatic(Collider& collider);
    void SyncBodyIn(Rigidbody& body);
    void WriteBodyOut(Rigidbody& body);
    void RefreshAllFilters();
    void LoadWheelBody(Rigidbody& body, WheelBody& w);
    // Adds a body's wheel forces to its Bullet body.
    static void ApplyWheelForces(WheelBody& w);
    bool PassesFilter(const Collider& collider, std::uint32_t layerMask, bool hitTriggers) const;
    // Triggers pair with nothing in Bullet; ContactTracker tests them.
    int MaskFor(const Collider& collider) const;

    World& world_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float gravityMagnitude_ = 9.81f;
    std::array<std::uint32_t, 32> masks_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    ContactTracker contacts_;

    std::uint64_t nextId_ = 1;
    std::int64_t steps_ = 0;
    std::int64_t invalidBodies_ = 0;
    std::uint64_t layoutVersion_ = 1;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> statics_;  // colliders with an object of their own
    std::vector<Collider*> triggers_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Rigidbody*> dirtyBodies_;
    // Every object that is not a trigger; a box's inverse pose is kept until
    // the object moves (Bullet's update revision), so a static box is
    // inverted once.
    struct Solid {
        btCollisionObject* object;
        const btBroadphaseProxy* proxy;
        const btBoxShape* box;  // null for other shapes
        bool boxes;             // a compound of boxes only (a body's usual shape)
        Collider* collider;     // the object's own collider; null for a body
        btVector3 half;         // a box's half extents, margin included
        btTransform inverse;
        int revision;  // of the object's pose when inverted
    };
    // A solid near the body whose wheels are being simulated, with what its
    // wheels' rays (all along one direction) share: its bounds and, for a
    // box, its kept inverse pose and per axis the side of the face the rays
    // enter through, that face's offset and 1 / the direction's component.
    struct WheelCandidate {
        std::uint32_t solid;
        Vec3 aabbMin, aabbMax;
        const btTransform* inverse;
        const btMatrix3x3* basis;
        // Arrays, not vectors: a vector indexed at run time is a switch.
        float side[3], entry[3], inverseDirection[3];
        // Every lane's slab test against the box: where a ray enters it
        // before best, t and the axis it enters through; -1 elsewhere.
        Int4 RayBox(const WheelRays& rays, Float4 best, Float4& t) const;
        Vec3 Normal(int axis) const;
    };
    // The solid objects (not triggers, not `self`) on `mask` whose bounds
    // meet the wheel region, into wheelCandidates_, for rays along
    // `direction`.
    void FindWheelCandidates(const btCollisionObject* self, int mask, Vec3 direction);
    void RefreshSolids();
    static void PrepareBox(Solid& solid, Vec3 direction, WheelCandidate& c);
    bool RaySolid(const Solid& solid, Vec3 from, Vec3 direction, float length, float& t,
                  Vec3& normal, int& child);
    std::vector<Solid> solids_;
    std::uint64_t solidsLayout_ = 0;
    // The solids near the body whose wheels are being simulated, found for
    // the region its wheels' rays lie in: the first wheelCandidateCount_.
    std::vector<WheelCandidate> wheelCandidates_;
    std::uint32_t wheelCandidateCount_ = 0;
    const Rigidbody* wheelCandidatesFor_ = nullptr;
    std::int64_t wheelCandidatesStep_ = -1;
    int wheelCandidatesMask_ = 0;
    Vec3 wheelCandidatesDirection_{0.0f};
    Vec3 wheelRegionMin_{0.0f}, wheelRegionMax_{0.0f};
    bool filtersDirty_ = false;
    // The bodies and runs of the wheel pass under way: room for one each
    // per wheel, made before the pass so that no step allocates.
    std::vector<WheelBody> wheelBodies_;
    std::size_t wheelBodyCount_ = 0;
    std::vector<WheelRun> wheelRuns_;
    std::size_t wheelRunCount_ = 0;
};

}  // namespace eng
