#include "engine/physics/ContactTracker.h"

#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {

// A reference is empty once its object is gone, hence the check before any use. Events for a
// collider that is disabled or on its way out are dropped, exits included, because Dispatch asks
// this of both sides right before sending.
bool Usable(const Ref<Collider>& c) {
    return c && !c->destroyRequested() && !c->gameObject().destroyRequested() &&
           c->isActiveAndEnabled();
}

// Whether the object's behaviours are known to ignore the callback.
bool Silent(SceneObject& receiver, const ReceiverCache& cache, Behaviour::Callback kind) {
    return cache.Silent(receiver, receiver.world().structureVersion(), kind);
}

// Separating-axis test of two boxes (pose of the centre, half extents) on
// the three axes of each and their nine cross products, with the rotation
// between the boxes worked out once (R[i][j] = Ai . Bj). A box lying wholly
// inside the other along the other's axes overlaps it, whatever the rest.
bool BoxBox(const btTransform& ta, const btVector3& ha, const btTransform& tb,
            const btVector3& hb) {
    constexpr btScalar kParallel = 1e-6f;
    const btMatrix3x3 R = ta.getBasis().transposeTimes(tb.getBasis());
    btScalar AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            AbsR[i][j] = std::abs(R[i][j]) + kParallel;
    const btVector3 t = ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin());

    bool bInsideA = true;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
        bInsideA = bInsideA && std::abs(t[i]) + rb <= ha[i];
    }
    if (bInsideA) return true;
    bool aInsideB = true;
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const btScalar tj = std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]);
        if (tj > ra + hb[j]) return false;
        aInsideB = aInsideB && tj + ra <= hb[j];
    }
    if (aInsideB) return true;
    // Ai x Bj for the three pairs of A's axes (i1, i2 are the other two),
    // the other axes taken from a table rather than worked out by division.
    constexpr int kNext[3] = {1, 2, 0}, kAfterNext[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const int i1 = kNext[i], i2 = kAfterNext[i];
        for (int j = 0; j < 3; ++j) {
            const int j1 = kNext[j], j2 = kAfterNext[j];
            const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereBox(const btVector3& c, btScalar r, const btTransform& tb, const btVector3& hb) {
    // In the box's frame the nearest point is a clamp per axis. A centre inside clamps to itself,
    // giving distance 0 and an overlap. With half extent 1, a centre at x = 1.5 and r = 0.5, 0.25
    // <= 0.25 holds, so touching counts.
    const btVector3 local = tb.invXform(c);
    btVector3 nearest(std::clamp(local.x(), -hb.x(), hb.x()),
                      std::clamp(local.y(), -hb.y(), hb.y()),
                      std::clamp(local.z(), -hb.z(), hb.z()));
    return (nearest - local).length2() <= r * r;
}

// TestAabbAgainstAabb2's answer, one axis at a time and along the belt
// first: most bodies lie apart from most volumes there, and the test ends
// at the first axis that keeps them apart.
inline bool BoundsMeet(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                       const btVector3& bMax) {
    if (aMin.z() > bMax.z() || aMax.z() < bMin.z()) return false;
    if (aMin.x() > bMax.x() || aMax.x() < bMin.x()) return false;
    return !(aMin.y() > bMax.y() || aMax.y() < bMin.y());
}

// Whether two shapes overlap: exact for boxes and spheres, by bounds else.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                   const btTransform& tb) {
    const int ka = a.getShapeType(), kb = b.getShapeType();
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return BoxBox(ta, static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), tb,
                      static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return SphereBox(ta.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(), tb,
                         static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
        return SphereBox(tb.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(), ta,
                         static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin());
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape&>(a).getRadius() +
                           static_cast<const btSphereShape&>(b).getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    // Bounds can meet where the shapes do not, for instance beside the rounded end of a slanted
    // capsule, so this answer errs towards overlap.
    btVector3 amn, amx, bmn, bmx;
    a.getAabb(ta, amn, amx);
    b.getAabb(tb, bmn, bmx);
    return TestAabbAgainstAabb2(amn, amx, bmn, bmx);
}

}  // namespace

namespace {
// Receivers in every pair's stay routes together. The routes of pairs that
// ended stay behind until they fill half of it and the routes are built
// afresh, so the steps of a race grow no list.
constexpr std::size_t kRoutes = 1024;
}  // namespace

ContactTracker::ContactTracker() {
    constexpr std::size_t kPairs = 256;
    volumes_.reserve(64);
    overlaps_.reserve(kPairs);
    pairs_.reserve(kPairs);
    nextPairs_.reserve(kPairs);
    exited_.reserve(kPairs);
    touching_.reserve(kPairs);
    contacts_.reserve(kPairs);
    merged_.reserve(kPairs);
    collisions_.reserve(kPairs);
    pending_.reserve(4 * kPairs);
    routes_.reserve(kRoutes);
    laidOut_.reserve(kRoutes);
}

void ContactTracker::CollectVolumes(PhysicsWorld& physics) {
    if (volumesLayout_ == physics.layoutVersion()) {
        for (Volume& v : volumes_)
            if (v.attached || v.version != v.collider->transform().version()) PlaceVolume(v);
        return;
    }
    volumesLayout_ = physics.layoutVersion();
    volumes_.clear();
    for (Collider* trigger : physics.triggers()) {
        Volume v{};
        v.collider = trigger;
        v.id = trigger->physicsId();
        v.shape = trigger->shape();
        v.kind = v.shape->getShapeType();
        if (v.kind == BOX_SHAPE_PROXYTYPE)
            v.half = static_cast<const btBoxShape*>(v.shape)->getHalfExtentsWithMargin();
        if (v.kind == SPHERE_SHAPE_PROXYTYPE)
            v.radius = static_cast<const btSphereShape*>(v.shape)->getRadius();
        const int layer = trigger->gameObject().layer();
        v.bit = 1u << (layer & 31);
        v.mask = physics.CollisionMaskOf(layer);
        v.attached = trigger->attachedRigidbody();
        PlaceVolume(v);
        volumes_.push_back(v);
    }
    // Registration order is id order unless a trigger came back.
    auto byId = [](const Volume& a, const Volume& b) {
        return a.collider->physicsId() < b.collider->physicsId();
    };
    if (!std::is_sorted(volumes_.begin(), volumes_.end(), byId))
        std::sort(volumes_.begin(), volumes_.end(), byId);
}

void ContactTracker::PlaceVolume(Volume& v) {
    Vec3 p;
    Quat q;
    v.collider->ShapePose(p, q);
    v.version = v.collider->transform().version();
    v.pose = bt::Pose(p, q);
    v.shape->getAabb(v.pose, v.min, v.max);
    // The comparison is exact, so a box turned even slightly is not treated as its own bounds.
    // ReachOf and WheelInside use this flag for shortcuts that hold for unturned boxes alone.
    v.alignedBox = v.kind == BOX_SHAPE_PROXYTYPE && v.pose.getBasis() == btMatrix3x3::getIdentity();
}

void ContactTracker::RefreshParts(PhysicsWorld& physics) {
    if (partsLayout_ == physics.layoutVersion()) return;
    partsLayout_ = physics.layoutVersion();
    parts_.clear();
    bodies_.clear();
    for (Rigidbody* body : physics.bodies()) {
        const auto index = static_cast<std::uint32_t>(bodies_.size());
        // One body's parts fill the range firstPart to endPart (exclusive) in parts_, so the
        // body's bounds can accept or reject them together.
        const auto first = static_cast<std::uint32_t>(parts_.size());
        const auto* compound =
            static_cast<const btCompoundShape*>(body->body()->getCollisionShape());
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            auto* c = static_cast<Collider*>(compound->getChildShape(i)->getUserPointer());
            parts_.push_back({c, c->physicsId(), index, i, btTransform::getIdentity(), -1, 0});
        }
        // A child index of -1 marks a wheel, which has no place in the compound; the later loops
        // branch on its sign.
        for (WheelCollider* wheel : physics.wheels())
            if (wheel->simulatedBody() == body)
                parts_.push_back(
                    {wheel, wheel->physicsId(), index, -1, btTransform::getIdentity(), -1, 0});
        // Sorts this body's slice alone, so ids ascend within a body but may go back from one body
        // to the next; DiffTriggers checks the order of the whole list. Each part carries its
        // child index, so reordering does not lose it.
        std::sort(parts_.begin() + first, parts_.end(),
                  [](const Part& a, const Part& b) { return a.id < b.id; });
        BodyBounds b{};
        b.body = body;
        b.firstPart = first;
        b.endPart = static_cast<std::uint32_t>(parts_.size());
        bodies_.push_back(b);
    }
}

inline bool ContactTracker::CentreInside(const Volume& v, const btVector3& c) {
    return v.min.x() <= c.x() && c.x() <= v.max.x() && v.min.y() <= c.y() && c.y() <= v.max.y() &&
           v.min.z() <= c.z() && c.z() <= v.max.z();
}

// A wheel counts as the sphere of its radius at its centre: exact against
// box and sphere volumes, by bounds against the others. A centre inside an
// unturned box, the usual case of a wheel on the belt, settles it first.
bool ContactTracker::WheelInside(const WheelCollider& wheel, const Volume& v) {
    const btVector3 c = bt::ToBt(wheel.wheelCenter());
    if (v.alignedBox && CentreInside(v, c)) return true;
    const btScalar r = wheel.radius;
    const btVector3 reach(r, r, r);
    if (!TestAabbAgainstAabb2(c - reach, c + reach, v.min, v.max)) return false;
    // An unturned box is its bounds: the nearest point below does.
    if (v.kind == BOX_SHAPE_PROXYTYPE && !v.alignedBox) return SphereBox(c, r, v.pose, v.half);
    if (v.kind == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar d = r + v.radius;
        return (c - v.pose.getOrigin()).length2() <= d * d;
    }
    const btVector3 nearest(std::clamp(c.x(), v.min.x(), v.max.x()),
                            std::clamp(c.y(), v.min.y(), v.max.y()),
                            std::clamp(c.z(), v.min.z(), v.max.z()));
    return (nearest - c).length2() <= r * r;
}

inline ContactTracker::Reach ContactTracker::ReachOf(const Volume& v, const btVector3& min,
                                                     const btVector3& max) {
    if (!BoundsMeet(min, max, v.min, v.max)) return Reach::None;
    const bool inside = v.alignedBox && v.min.x() <= min.x() && v.min.y() <= min.y() &&
                        v.min.z() <= min.z() && max.x() <= v.max.x() && max.y() <= v.max.y() &&
                        max.z() <= v.max.z();
    return inside ? Reach::All : Reach::Some;
}

// A wheel whose centre lies inside an unturned box overlaps it, so the
// wheels' centres inside such a volume put all of them in.
inline ContactTracker::Reach ContactTracker::WheelsReach(const Volume& v, const BodyBounds& b) {
    if (!BoundsMeet(b.wheelsMin, b.wheelsMax, v.min, v.max)) return Reach::None;
    const bool inside =
        v.alignedBox && CentreInside(v, b.centresMin) && CentreInside(v, b.centresMax);
    return inside ? Reach::All : Reach::Some;
}

// The bounds of every body and of its wheels' spheres (around their centres
// by the largest radius), once per step.
void ContactTracker::BoundParts(PhysicsWorld& physics) {
    for (BodyBounds& b : bodies_) {
        const btBroadphaseProxy* proxy = b.body->body()->getBroadphaseHandle();
        b.inWorld = proxy != nullptr;
        b.hasWheels = false;
        if (b.inWorld) {
            b.min = proxy->m_aabbMin;
            b.max = proxy->m_aabbMax;
            b.bit = 1u << (b.body->gameObject().layer() & 31);
        }
        btScalar reach = 0;  // the largest wheel radius
        // Locals, which the compiler keeps in registers: the body's fields
        // would be written back after every wheel.
        btVector3 lo(0, 0, 0), hi(0, 0, 0);
        for (std::uint32_t i = b.firstPart; i < b.endPart; ++i) {
            Part& p = parts_[i];
            if (p.child >= 0) continue;
            const auto& wheel = static_cast<const WheelCollider&>(*p.collider);
            const btVector3 c = bt::ToBt(wheel.wheelCenter());
            reach = std::max(reach, static_cast<btScalar>(wheel.radius));
            p.mask = physics.CollisionMaskOf(wheel.gameObject().layer());
            if (!b.hasWheels) {
                lo = c;
                hi = c;
                b.hasWheels = true;
                continue;
            }
            lo.setMin(c);
            hi.setMax(c);
        }
        if (b.hasWheels) {
            b.centresMin = lo;
            b.centresMax = hi;
            const btVector3 r(reach, reach, reach);
            b.wheelsMin = lo - r;
            b.wheelsMax = hi + r;
        }
        if (!b.inWorld) {
            b.allMin = b.wheelsMin;
            b.allMax = b.wheelsMax;
            continue;
        }
        b.allMin = b.min;
        b.allMax = b.max;
        if (!b.hasWheels) continue;
        b.allMin.setMin(b.wheelsMin);
        b.allMax.setMax(b.wheelsMax);
    }
}

// A child whose centre lies inside a box volume overlaps it; the others go
// through the exact test. Against an unturned box the centre alone is
// worked out first, not the child's whole pose: the usual answer, inline.
inline bool ContactTracker::ChildInside(Part& p, const BodyBounds& b, const Volume& v,
                                        std::int64_t step) {
    if (v.alignedBox && p.poseStep != step) {
        const btRigidBody* rb = b.body->body();
        const auto* compound = static_cast<const btCompoundShape*>(rb->getCollisionShape());
        if (CentreInside(
                v, rb->getWorldTransform() * compound->getChildTransform(p.child).getOrigin()))
            return true;
    }
    return ChildOverlaps(p, b, v, step);
}

// Every body's children and wheels against every volume, volumes and parts
// each in id order: the overlaps come out sorted. A body's bounds decide
// for all its parts at once where they can.
void ContactTracker::CollectParts(PhysicsWorld& physics, std::int64_t step) {
    if (volumes_.empty()) return;
    RefreshParts(physics);
    BoundParts(physics);
    // AddOverlap's match against the last step's pairs, in locals: the
    // members would be read again after every store through a part.
    const TriggerPair* const before = pairs_.data();
    std::size_t matched = matched_;
    std::size_t limit = overlapsAsBefore_ ? pairCount_ : 0;
    auto add = [&](const Volume& v, const Part& p) {
        if (matched < limit && before[matched].triggerId == v.id &&
            before[matched].otherId == p.id) {
            ++matched;
            return;
        }
        matched_ = matched;
        AddNewOverlap(v.id, p.id, v.collider, p.collider);
        limit = 0;
    };
    for (const Volume& v : volumes_) {
        for (BodyBounds& b : bodies_) {
            // Most volumes lie far from most bodies: one test for the lot.
            if ((!b.inWorld && !b.hasWheels) || !BoundsMeet(b.allMin, b.allMax, v.min, v.max))
                continue;
            const bool meets = b.inWorld && v.attached != b.body && (v.mask & b.bit) != 0;
            const Reach children = meets ? ReachOf(v, b.min, b.max) : Reach::None;
            const Reach wheels = b.hasWheels ? WheelsReach(v, b) : Reach::None;
            if (children == Reach::None && wheels == Reach::None) continue;
            Part* const end = parts_.data() + b.endPart;
            for (Part* part = parts_.data() + b.firstPart; part != end; ++part) {
                Part& p = *part;
                if (p.child >= 0) {
                    if (children == Reach::All ||
                        (children == Reach::Some && ChildInside(p, b, v, step)))
                        add(v, p);
                    continue;
                }
                if ((p.mask & v.bit) == 0 || wheels == Reach::None) continue;
                if (wheels == Reach::All ||
                    WheelInside(static_cast<const WheelCollider&>(*p.collider), v))
                    add(v, p);
            }
        }
    }
    matched_ = matched;
}

// The rest of ChildInside.
bool ContactTracker::ChildOverlaps(Part& p, const BodyBounds& b, const Volume& v,
                                   std::int64_t step) {
    const btRigidBody* rb = b.body->body();
    const auto* compound = static_cast<const btCompoundShape*>(rb->getCollisionShape());
    if (p.poseStep != step) {
        p.pose = rb->getWorldTransform() * compound->getChildTransform(p.child);
        p.poseStep = step;
    }
    // The child's own bounds against an unturned box: apart, or wholly in.
    if (v.alignedBox) {
        btVector3 min, max;
        p.collider->shape()->getAabb(p.pose, min, max);
        const Reach reach = ReachOf(v, min, max);
        if (reach != Reach::Some) return reach == Reach::All;
    }
    if (v.kind == BOX_SHAPE_PROXYTYPE) {
        const btVector3 local = v.pose.invXform(p.pose.getOrigin());
        if (std::abs(local.x()) <= v.half.x() && std::abs(local.y()) <= v.half.y() &&
            std::abs(local.z()) <= v.half.z())
            return true;
    }
    return ShapesOverlap(*p.collider->shape(), p.pose, *v.shape, v.pose);
}

void ContactTracker::Update(PhysicsWorld& physics, std::int64_t step) {
    world_ = &physics.world();
    Track(physics, step);
    // The callbacks are the behaviours' time; a zone of their own.
    CProfileSample zone("ContactTracker::Callbacks");
    Dispatch();
}

// The overlap is put together here, not by the callers: they would build
// it before knowing whether they need it.
void ContactTracker::AddNewOverlap(std::uint64_t triggerId, std::uint64_t otherId,
                                   Collider* trigger, Collider* other) {
    const Overlap o{triggerId, otherId, trigger, other};
    TakeOverlaps();
    if (!overlaps_.empty() && !(overlaps_.back() < o)) overlapsAscend_ = false;
    overlaps_.push_back(o);
}

// The pairs matched so far become overlaps; a pair's ids name the same live
// colliders as the overlap they matched (ids are never reused).
void ContactTracker::TakeOverlaps() {
    if (!overlapsAsBefore_) return;
    overlapsAsBefore_ = false;
    for (std::size_t k = 0; k < matched_; ++k) {
        const TriggerPair& p = pairs_[k];
        overlaps_.push_back({p.triggerId, p.otherId, p.triggerRaw, p.otherRaw});
    }
}

void ContactTracker::Track(PhysicsWorld& physics, std::int64_t step) {
    CProfileSample zone("ContactTracker::Track");
    overlaps_.clear();
    overlapsAscend_ = true;
    overlapsAsBefore_ = true;
    matched_ = 0;
    pairCount_ = pairs_.size();
    touching_.clear();
    pending_.clear();
    exited_.clear();
    collisions_.clear();
    CollectVolumes(physics);
    CollectManifolds(physics);
    CollectParts(physics, step);
    DiffTriggers();
    DiffContacts(step);
}

void ContactTracker::CollectManifolds(PhysicsWorld& physics) {
    btDispatcher* dispatcher = physics.bullet().getDispatcher();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        int deepest = -1;
        float depth = kTouchDistance;
        float impulse = 0.0f;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            impulse += cp.getAppliedImpulse();
            if (cp.getDistance() <= depth) {
                depth = cp.getDistance();
                deepest = p;
            }
        }
        if (deepest < 0) continue;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        Collider* a = PhysicsWorld::ColliderOf(m->getBody0(), cp.m_index0);
        Collider* b = PhysicsWorld::ColliderOf(m->getBody1(), cp.m_index1);
        if (!a || !b || a == b) continue;
        if (a->isTrigger || b->isTrigger) {
            if (a->isTrigger && b->isTrigger) continue;
            Collider* trigger = a->isTrigger ? a : b;
            Collider* other = a->isTrigger ? b : a;
            AddOverlap(trigger->physicsId(), other->physicsId(), trigger, other);
            continue;
        }
        const bool swap = a->physicsId() > b->physicsId();
        Touch touch;
        touch.idA = swap ? b->physicsId() : a->physicsId();
        touch.idB = swap ? a->physicsId() : b->physicsId();
        touch.a = swap ? b : a;
        touch.b = swap ? a : b;
        touch.point = bt::FromBt(swap ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
        // Bullet's normal points from body 1 towards body 0.
        const Vec3 n = bt::FromBt(cp.m_normalWorldOnB);
        touch.normalOnB = swap ? -n : n;
        touch.impulse = impulse;
        touch.order = static_cast<std::uint32_t>(touching_.size());
        touching_.push_back(touch);
    }
}

// Walks this step's overlaps against last step's pairs, both sorted: a pair
// in both stays (keeping its references), a new one enters, a missing one
// exits.
void ContactTracker::DiffTriggers() {
    // The usual step: the same overlaps as the last, every pair stays put.
    staysOnly_ = overlapsAsBefore_ && matched_ == pairs_.size();
    if (staysOnly_) return;
    TakeOverlaps();
    // Sorted and unique already unless a manifold reported a trigger.
    if (!overlapsAscend_) {
        std::sort(overlaps_.begin(), overlaps_.end());
        overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end(),
                                    [](const Overlap& x, const Overlap& y) { return x.SameAs(y); }),
                        overlaps_.end());
    }
    staysOnly_ = std::equal(
        overlaps_.begin(), overlaps_.end(), pairs_.begin(), pairs_.end(),
        [](const Overlap& o, const TriggerPair& p) { return !p.Before(o) && !p.After(o); });
    if (staysOnly_) return;
    nextPairs_.clear();
    std::size_t i = 0, j = 0;
    auto index = [](const std::vector<TriggerPair>& list) {
        return static_cast<std::uint32_t>(list.size());
    };
    while (i < overlaps_.size() || j < pairs_.size()) {
        if (j == pairs_.size() || (i < overlaps_.size() && pairs_[j].After(overlaps_[i]))) {
            const Overlap& o = overlaps_[i++];
            pending_.push_back({Kind::TriggerEnter, index(nextPairs_)});
            nextPairs_.push_back({o.triggerId, o.otherId, o.trigger, o.other});
        } else if (i == overlaps_.size() || pairs_[j].Before(overlaps_[i])) {
            pending_.push_back({Kind::TriggerExit, index(exited_)});
            Abandon(pairs_[j]);
            exited_.push_back(std::move(pairs_[j++]));
        } else {
            pending_.push_back({Kind::TriggerStay, index(nextPairs_)});
            nextPairs_.push_back(std::move(pairs_[j++]));
            ++i;
        }
    }
    pairs_.swap(nextPairs_);
    flat_ = false;
}

// A pair that goes on touching keeps its references and takes this step's
// point; only a new pair takes references.
void ContactTracker::DiffContacts(std::int64_t step) {
    // Several manifolds may report one collider pair; the first counts.
    std::sort(touching_.begin(), touching_.end(), Touch::InStepOrder);
    touching_.erase(std::unique(touching_.begin(), touching_.end(),
                                [](const Touch& x, const Touch& y) { return x.SameAs(y); }),
                    touching_.end());
    merged_.clear();
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < contacts_.size()) {
        if (j == contacts_.size() || (i < touching_.size() && contacts_[j].After(touching_[i]))) {
            const Touch& t = touching_[i++];
            ContactPair p{t.idA, t.idB, t.a, t.b};
            p.Take(t, step);
            pending_.push_back(
                {Kind::CollisionEnter, static_cast<std::uint32_t>(collisions_.size())});
            // The event gets a copy of its own: Forget erases from contacts_ even during
            // callbacks, so an index into that list could shift.
            collisions_.push_back(p);
            merged_.push_back(std::move(p));
        } else if (i == touching_.size() || contacts_[j].Before(touching_[i])) {
            ContactPair& p = contacts_[j++];
            // A pair missing now is kept until kContactHysteresisSteps steps have passed since it
            // was last seen, so a body that jitters apart for less than that causes no second
            // enter. Contacts have no exit event; a pair dropped here goes silently.
            if (step - p.lastSeen < kContactHysteresisSteps && p.a && p.b)
                merged_.push_back(std::move(p));
        } else {
            ContactPair& p = contacts_[j++];
            p.Take(touching_[i++], step);
            merged_.push_back(std::move(p));
        }
    }
    contacts_.swap(merged_);
}

void ContactTracker::Forget(std::uint64_t colliderId) {
    // Contacts can go at once, even during callbacks, because collision events read their own
    // copies. If the collider touches the same partner again later, that counts as a new contact.
    std::erase_if(contacts_,
                  [&](const ContactPair& p) { return p.idA == colliderId || p.idB == colliderId; });
    // The events being sent point into the pair list; it stays put until
    // they are all out.
    if (dispatching_) {
        forgotten_.push_back(colliderId);
        return;
    }
    ForgetNow(colliderId);
}

void ContactTracker::ForgetNow(std::uint64_t colliderId) {
    flat_ = false;
    std::erase_if(pairs_, [&](const TriggerPair& p) {
        const bool gone = p.triggerId == colliderId || p.otherId == colliderId;
        if (gone) Abandon(p);
        return gone;
    });
}

void ContactTracker::Abandon(const TriggerPair& pair) {
    if (pair.routeEpoch == routeEpoch_)
        abandoned_ += pair.side[kSideCount] - pair.side[kTriggerSide];
}

void ContactTracker::Dispatch() {
    dispatching_ = true;
    RefreshRoutes();
    // Forgetting waits while dispatching, so the pair list stands.
    if (staysOnly_) SendStays(0, pairs_.size());
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        const Pending& e = pending_[k];
        if (e.kind == Kind::CollisionEnter) {
            const ContactPair& p = collisions_[e.index];
            if (!Usable(p.a) || !Usable(p.b)) continue;
            SendCollision(*p.a, *p.b, p.point, p.normalOnB, p.impulse);
            if (Usable(p.a) && Usable(p.b))
                SendCollision(*p.b, *p.a, p.point, -p.normalOnB, p.impulse);
            continue;
        }
        if (e.kind == Kind::TriggerStay) {
            SendStays(e.index, e.index + 1);
            continue;
        }
        const TriggerPair& pair = e.kind == Kind::TriggerExit ? exited_[e.index] : pairs_[e.index];
        if (Usable(pair.trigger) && Usable(pair.other)) SendTrigger(e.kind, pair);
    }
    dispatching_ = false;
    staysOnly_ = false;
    pending_.clear();
    exited_.clear();
    collisions_.clear();
    for (std::uint64_t id : forgotten_)
        ForgetNow(id);
    forgotten_.clear();
}

// Every object and component a route points at is there, and every pair
// still overlapping is usable, as long as the structure version stands: a
// component or object leaves, and a behaviour or object is switched on or
// off, only through a move of it. A collider leaving the world shows in
// forgotten_ first.
bool ContactTracker::Steady() const {
    return world_->structureVersion() == routeStructure_ && forgotten_.empty();
}

void ContactTracker::RefreshRoutes() {
    if (Steady() && !routesStale_ && abandoned_ <= kRoutes / 2) return;
    if (++routeEpoch_ == 0) routeEpoch_ = 1;  // 0 is a new pair's
    routes_.clear();
    flat_ = false;
    abandoned_ = 0;
    routeStructure_ = world_->structureVersion();
    routesStale_ = false;
}

// The receivers that SendTrigger would reach, side by side, leaving out
// those whose class ignores stays or that are going away.
void ContactTracker::BuildRoute(TriggerPair& pair) {
    auto add = [this](SceneObject& object, ReceiverCache& cache, Collider* argument) {
        for (const Ref<Behaviour>& ref : cache.Get(object)) {
            Behaviour* b = ref.get();
            if (b && b->Handles(Kind::TriggerStay) && !b->destroyRequested())
                routes_.push_back({ref, b, argument, 0});
        }
    };
    auto size = [this] { return static_cast<std::uint32_t>(routes_.size()); };
    Collider& trigger = *pair.triggerRaw;
    Collider& other = *pair.otherRaw;
    flat_ = false;
    pair.routeEpoch = routeEpoch_;
    pair.side[kTriggerSide] = size();
    add(trigger.gameObject(), trigger.receivers(), &other);
    pair.side[kOtherSide] = size();
    add(other.gameObject(), other.receivers(), &trigger);
    pair.side[kBodySide] = size();
    Rigidbody* rb = other.simulatedBody();
    if (rb && &rb->gameObject() != &other.gameObject())
        add(rb->gameObject(), rb->receivers(), &trigger);
    pair.side[kSideCount] = size();
}

// One stay down a route; whether the world's structure moved under it.
inline bool ContactTracker::SendStayMoved(const Route& route, const World& world,
                                          std::uint64_t structure) {
    Behaviour* b = route.raw;
    if (!b->isActiveAndEnabled() || b->destroyRequested()) return false;
    b->OnTriggerStay(*route.argument);
    // The base version ran: the routes lose it at the next step.
    if (!b->Handles(Kind::TriggerStay)) routesStale_ = true;
    return world.structureVersion() != structure || !forgotten_.empty();
}

// The stays of pairs_[first, last): one walk of their routes and one
// virtual call per receiver. Only a callback can move the structure, so it
// is looked at after each; once it moved, the rest of the step goes out as
// SendTrigger sends it.
void ContactTracker::SendStays(std::size_t first, std::size_t last) {
    if (!Steady()) {
        SendStaysChecked(first, last);
        return;
    }
    const bool all = first == 0 && last == pairs_.size();
    if (all && flat_) {
        SendFlatStays();
        return;
    }
    const World& world = *world_;
    const std::uint64_t structure = routeStructure_;
    for (std::size_t k = first; k < last; ++k) {
        TriggerPair& pair = pairs_[k];
        if (pair.routeEpoch != routeEpoch_) BuildRoute(pair);
        // No callback builds routes, so the list stays where it is.
        const Route* const begin = routes_.data();
        const Route* const end = begin + pair.side[kSideCount];
        for (const Route* route = begin + pair.side[kTriggerSide]; route != end; ++route) {
            if (!SendStayMoved(*route, world, structure)) continue;
            SendStayRest(pair, static_cast<std::uint32_t>(route - begin));
            SendStaysChecked(k + 1, last);
            return;
        }
    }
    if (all) Flatten();
}

// Once every pair's route is built, the routes are laid out one after the
// other in pair order (unless they lie so already): the steps after walk
// that one run without looking at the pairs, until the pairs or the routes
// change.
void ContactTracker::Flatten() {
    if (pairs_.empty()) return;
    if (!InPairOrder()) LayOutRoutes();
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        const TriggerPair& pair = pairs_[k];
        for (std::uint32_t r = pair.side[kTriggerSide]; r < pair.side[kSideCount]; ++r)
            routes_[r].pair = static_cast<std::uint32_t>(k);
    }
    flatBegin_ = pairs_.front().side[kTriggerSide];
    flatEnd_ = pairs_.back().side[kSideCount];
    flat_ = true;
}

bool ContactTracker::InPairOrder() const {
    std::uint32_t next = pairs_.front().side[kTriggerSide];
    for (const TriggerPair& pair : pairs_) {
        if (pair.side[kTriggerSide] != next) return false;
        next = pair.side[kSideCount];
    }
    return true;
}

// The routes of ended pairs go with it.
void ContactTracker::LayOutRoutes() {
    laidOut_.clear();
    for (TriggerPair& pair : pairs_) {
        const std::uint32_t from = pair.side[kTriggerSide];
        const auto to = static_cast<std::uint32_t>(laidOut_.size());
        for (std::uint32_t r = from; r < pair.side[kSideCount]; ++r)
            laidOut_.push_back(std::move(routes_[r]));
        for (std::uint32_t& side : pair.side)
            side = side - from + to;
    }
    routes_.swap(laidOut_);
    laidOut_.clear();
    abandoned_ = 0;
}

// What the walk of SendStays over every pair does, over the run of their
// routes.
void ContactTracker::SendFlatStays() {
    const World& world = *world_;
    const std::uint64_t structure = routeStructure_;
    const Route* const begin = routes_.data();
    const Route* const end = begin + flatEnd_;
    for (const Route* route = begin + flatBegin_; route != end; ++route) {
        if (!SendStayMoved(*route, world, structure)) continue;
        const std::uint32_t k = route->pair;
        SendStayRest(pairs_[k], static_cast<std::uint32_t>(route - begin));
        SendStaysChecked(k + 1, pairs_.size());
        return;
    }
}

void ContactTracker::SendStaysChecked(std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) {
        const TriggerPair& pair = pairs_[k];
        if (Usable(pair.trigger) && Usable(pair.other)) SendTrigger(Kind::TriggerStay, pair);
    }
}

// A callback at routes_[called] moved the structure: the rest of the pair's
// stays, on its side and the sides after it, go out as SendTrigger would
// send them.
void ContactTracker::SendStayRest(const TriggerPair& pair, std::uint32_t called) {
    int side = kTriggerSide;
    while (called >= pair.side[side + 1])
        ++side;
    SendStayChecked(pair, side, called + 1);
    if (side + 1 < kSideCount) SendTrigger(Kind::TriggerStay, pair, side + 1);
}

void ContactTracker::SendStayChecked(const TriggerPair& pair, int side, std::uint32_t from) {
    const Ref<Collider>& own = side == kTriggerSide ? pair.trigger : pair.other;
    const Ref<Collider>& argument = side == kTriggerSide ? pair.other : pair.trigger;
    for (std::uint32_t r = from; own && r < pair.side[side + 1]; ++r) {
        Behaviour* b = routes_[r].behaviour.get();
        if (!b || !b->Handles(Kind::TriggerStay)) continue;
        if (b->isActiveAndEnabled() && !b->destroyRequested() && Usable(argument))
            b->OnTriggerStay(*argument);
    }
}

// The pair's own references tell whether the trigger and the collider are
// still there after each callback; a receiver object cannot go without
// taking the collider on it (or below it) along, and nothing of the other
// collider is touched once it is unusable. Sides before `fromSide` have had
// their callbacks already.
void ContactTracker::SendTrigger(Kind kind, const TriggerPair& pair, int fromSide) {
    if (fromSide <= kTriggerSide) {
        Collider& trigger = *pair.trigger;
        SendTriggerTo(trigger.gameObject(), trigger.receivers(), kind, pair.trigger, pair.other);
    }
    if (!Usable(pair.trigger) || !Usable(pair.other)) return;
    Collider& other = *pair.other;
    SceneObject& otherObject = other.gameObject();
    if (fromSide <= kOtherSide && !Silent(otherObject, other.receivers(), kind)) {
        SendTriggerTo(otherObject, other.receivers(), kind, pair.other, pair.trigger);
        if (!Usable(pair.trigger) || !Usable(pair.other)) return;
    }
    Rigidbody* rb = other.simulatedBody();
    if (!rb || &rb->gameObject() == &otherObject || Silent(rb->gameObject(), rb->receivers(), kind))
        return;
    SendTriggerTo(rb->gameObject(), rb->receivers(), kind, pair.other, pair.trigger);
}

void ContactTracker::SendTriggerTo(SceneObject& receiver, ReceiverCache& cache, Kind kind,
                                   const Ref<Collider>& own, const Ref<Collider>& argument) {
    const std::vector<Ref<Behaviour>>& receivers = cache.Get(receiver);
    if (!cache.MayHandle(kind)) return;
    // Bounded by the size at the start: a callback may add components.
    const std::size_t count = receivers.size();
    bool handled = false;  // a receiver overrides the callback
    std::size_t i = 0;
    // The reference own is tested first: once the collider is gone, the receiver and its cache may
    // be gone too, so neither may be touched again.
    for (; own && i < count && i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        if (!b || !b->Handles(kind)) continue;
        if (b->isActiveAndEnabled() && !b->destroyRequested() && Usable(argument)) {
            switch (kind) {
                case Kind::TriggerEnter:
                    b->OnTriggerEnter(*argument);
                    break;
                case Kind::TriggerStay:
                    b->OnTriggerStay(*argument);
                    break;
                case Kind::TriggerExit:
                    b->OnTriggerExit(*argument);
                    break;
                case Kind::CollisionEnter:
                    break;
            }
        }
        // Asked again after the callback, so a receiver that was called counts only if it still
        // claims the callback. An inactive receiver that claims it counts as well, which keeps the
        // cache from marking the callback unhandled while it is disabled.
        handled = handled || b->Handles(kind);
    }
    // Silence may be noted only after the loop has looked at every receiver; a loop cut short, or
    // a component added meanwhile, proves nothing.
    if (!handled && i == receivers.size()) cache.MarkUnhandled(kind);
}

void ContactTracker::SendCollision(Collider& self, Collider& other, Vec3 point,
                                   Vec3 normalTowardsSelf, float impulse) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.simulatedBody();
    c.point = point;
    c.normal = normalTowardsSelf;
    c.impulse = impulse;
    Rigidbody* mine = self.simulatedBody();
    // A side without a body counts as standing still. A body moving without spin at 3 along +X
    // into a static wall gets (-3, 0, 0), since the result is the other's velocity minus its own.
    const Vec3 vOther = c.rigidbody ? c.rigidbody->GetPointVelocity(point) : Vec3(0.0f);
    const Vec3 vSelf = mine ? mine->GetPointVelocity(point) : Vec3(0.0f);
    c.relativeVelocity = vOther - vSelf;
    // The collision goes to the body's object if there is one, otherwise to the collider's own;
    // unlike with triggers, a child collider's separate object is not told.
    SceneObject& receiver = mine ? mine->gameObject() : self.gameObject();
    Ref<SceneObject> keep(&receiver);
    Ref<Collider> keepOther(&other);
    ReceiverCache& cache = mine ? mine->receivers() : self.receivers();
    const std::vector<Ref<Behaviour>>& receivers = cache.Get(receiver);
    const std::size_t count = receivers.size();
    // The reference keep is tested before the list, since a callback may take the receiver and its
    // cache away. The count from the start leaves components added by a callback for later events.
    for (std::size_t i = 0; keep && i < count && i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        if (!b || !b->Handles(Kind::CollisionEnter) || !b->isActiveAndEnabled() ||
            b->destroyRequested() || !Usable(keepOther))
            continue;
        b->OnCollisionEnter(c);
    }
}

}  // namespace eng
