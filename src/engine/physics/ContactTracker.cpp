#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {

bool Usable(const Ref<Collider>& c) {
    return c && !c->destroyRequested() && !c->gameObject().destroyRequested() &&
           c->isActiveAndEnabled();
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
    // Ai x Bj for the three pairs of A's axes (i1, i2 are the other two).
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereBox(const btVector3& c, btScalar r, const btTransform& tb, const btVector3& hb) {
    const btVector3 local = tb.invXform(c);
    btVector3 nearest(std::clamp(local.x(), -hb.x(), hb.x()),
                      std::clamp(local.y(), -hb.y(), hb.y()),
                      std::clamp(local.z(), -hb.z(), hb.z()));
    return (nearest - local).length2() <= r * r;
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
    btVector3 amn, amx, bmn, bmx;
    a.getAabb(ta, amn, amx);
    b.getAabb(tb, bmn, bmx);
    return TestAabbAgainstAabb2(amn, amx, bmn, bmx);
}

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
}

void ContactTracker::CollectVolumes(PhysicsWorld& physics) {
    volumes_.clear();
    for (Collider* trigger : physics.triggers()) {
        Volume v;
        v.collider = trigger;
        v.shape = trigger->shape();
        Vec3 p;
        Quat q;
        trigger->ShapePose(p, q);
        v.pose = bt::Pose(p, q);
        v.shape->getAabb(v.pose, v.min, v.max);
        const int layer = trigger->gameObject().layer();
        v.bit = 1u << (layer & 31);
        v.mask = physics.CollisionMaskOf(layer);
        v.attached = trigger->attachedRigidbody();
        volumes_.push_back(v);
    }
}

void ContactTracker::CollectBodies(PhysicsWorld& physics) {
    if (volumes_.empty()) return;
    for (Rigidbody* body : physics.bodies()) {
        btRigidBody* rb = body->body();
        const btBroadphaseProxy* proxy = rb ? rb->getBroadphaseHandle() : nullptr;
        if (!proxy) continue;
        const std::uint32_t bodyBit = 1u << (body->gameObject().layer() & 31);
        const auto* compound = static_cast<const btCompoundShape*>(rb->getCollisionShape());
        const int children = compound->getNumChildShapes();
        for (const Volume& v : volumes_) {
            if (v.attached == body || (v.mask & bodyBit) == 0) continue;
            if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, v.min, v.max)) continue;
            for (int i = 0; i < children; ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                const btTransform pose = rb->getWorldTransform() * compound->getChildTransform(i);
                if (!ShapesOverlap(*child, pose, *v.shape, v.pose)) continue;
                auto* other = static_cast<Collider*>(child->getUserPointer());
                overlaps_.push_back(
                    {v.collider->physicsId(), other->physicsId(), v.collider, other});
            }
        }
    }
}

void ContactTracker::Update(PhysicsWorld& physics, std::int64_t step) {
    overlaps_.clear();
    touching_.clear();
    pending_.clear();
    exited_.clear();
    collisions_.clear();
    CollectVolumes(physics);
    CollectManifolds(physics, step);
    CollectBodies(physics);
    CollectWheels(physics);
    DiffTriggers();
    DiffContacts(step);
    Dispatch();
}

void ContactTracker::CollectManifolds(PhysicsWorld& physics, std::int64_t step) {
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
            overlaps_.push_back({trigger->physicsId(), other->physicsId(), trigger, other});
            continue;
        }
        ContactPair pair;
        const bool swap = a->physicsId() > b->physicsId();
        pair.idA = swap ? b->physicsId() : a->physicsId();
        pair.idB = swap ? a->physicsId() : b->physicsId();
        pair.a = swap ? b : a;
        pair.b = swap ? a : b;
        pair.lastSeen = step;
        pair.point = bt::FromBt(swap ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
        // Bullet's normal points from body 1 towards body 0.
        const Vec3 n = bt::FromBt(cp.m_normalWorldOnB);
        pair.normalOnB = swap ? -n : n;
        pair.impulse = impulse;
        pair.order = static_cast<std::uint32_t>(touching_.size());
        touching_.push_back(pair);
    }
}

// A wheel counts as the sphere of its radius at its centre: exact against
// box and sphere volumes, by bounds against the others.
void ContactTracker::CollectWheels(PhysicsWorld& physics) {
    if (volumes_.empty()) return;
    for (WheelCollider* wheel : physics.wheels()) {
        if (!wheel->simulatedBody()) continue;
        const std::uint32_t mask = physics.CollisionMaskOf(wheel->gameObject().layer());
        const btVector3 c = bt::ToBt(wheel->wheelCenter());
        const btScalar r = wheel->radius;
        const btVector3 reach(r, r, r);
        for (const Volume& v : volumes_) {
            if ((mask & v.bit) == 0) continue;
            if (!TestAabbAgainstAabb2(c - reach, c + reach, v.min, v.max)) continue;
            const int kind = v.shape->getShapeType();
            bool inside = true;
            if (kind == BOX_SHAPE_PROXYTYPE) {
                inside =
                    SphereBox(c, r, v.pose,
                              static_cast<const btBoxShape*>(v.shape)->getHalfExtentsWithMargin());
            } else if (kind == SPHERE_SHAPE_PROXYTYPE) {
                const btScalar d = r + static_cast<const btSphereShape*>(v.shape)->getRadius();
                inside = (c - v.pose.getOrigin()).length2() <= d * d;
            } else {
                const btVector3 nearest(std::clamp(c.x(), v.min.x(), v.max.x()),
                                        std::clamp(c.y(), v.min.y(), v.max.y()),
                                        std::clamp(c.z(), v.min.z(), v.max.z()));
                inside = (nearest - c).length2() <= r * r;
            }
            if (inside)
                overlaps_.push_back(
                    {v.collider->physicsId(), wheel->physicsId(), v.collider, wheel});
        }
    }
}

// Walks this step's overlaps against last step's pairs, both sorted: a pair
// in both stays (keeping its references), a new one enters, a missing one
// exits.
void ContactTracker::DiffTriggers() {
    std::sort(overlaps_.begin(), overlaps_.end());
    overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end(),
                                [](const Overlap& x, const Overlap& y) { return x.SameAs(y); }),
                    overlaps_.end());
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
            exited_.push_back(std::move(pairs_[j++]));
        } else {
            pending_.push_back({Kind::TriggerStay, index(nextPairs_)});
            nextPairs_.push_back(std::move(pairs_[j++]));
            ++i;
        }
    }
    pairs_.swap(nextPairs_);
}

void ContactTracker::DiffContacts(std::int64_t step) {
    // Several manifolds may report one collider pair; the first counts.
    std::sort(touching_.begin(), touching_.end(), ContactPair::InStepOrder);
    touching_.erase(
        std::unique(touching_.begin(), touching_.end(),
                    [](const ContactPair& x, const ContactPair& y) { return x.SameAs(y); }),
        touching_.end());
    merged_.clear();
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < contacts_.size()) {
        if (j == contacts_.size() || (i < touching_.size() && touching_[i] < contacts_[j])) {
            const ContactPair& p = touching_[i++];
            merged_.push_back(p);
            pending_.push_back(
                {Kind::CollisionEnter, static_cast<std::uint32_t>(collisions_.size())});
            collisions_.push_back(p);
        } else if (i == touching_.size() || contacts_[j] < touching_[i]) {
            const ContactPair& p = contacts_[j++];
            if (step - p.lastSeen < kContactHysteresisSteps && p.a && p.b) merged_.push_back(p);
        } else {
            merged_.push_back(touching_[i++]);
            ++j;
        }
    }
    contacts_.swap(merged_);
}

void ContactTracker::Forget(std::uint64_t colliderId) {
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
    std::erase_if(pairs_, [&](const TriggerPair& p) {
        return p.triggerId == colliderId || p.otherId == colliderId;
    });
}

void ContactTracker::Dispatch() {
    dispatching_ = true;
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
        const TriggerPair& pair = e.kind == Kind::TriggerExit ? exited_[e.index] : pairs_[e.index];
        if (Usable(pair.trigger) && Usable(pair.other)) SendTrigger(e.kind, pair);
    }
    dispatching_ = false;
    pending_.clear();
    exited_.clear();
    collisions_.clear();
    for (std::uint64_t id : forgotten_)
        ForgetNow(id);
    forgotten_.clear();
}

// The pair's own references tell whether the trigger and the collider are
// still there after each callback; a receiver object cannot go without
// taking the collider on it (or below it) along.
void ContactTracker::SendTrigger(Kind kind, const TriggerPair& pair) {
    Collider& trigger = *pair.trigger;
    Collider& other = *pair.other;
    SendTriggerTo(trigger.gameObject(), trigger.receivers(), kind, pair.trigger, pair.other);
    if (!Usable(pair.trigger) || !Usable(pair.other)) return;
    SendTriggerTo(other.gameObject(), other.receivers(), kind, pair.other, pair.trigger);
    Rigidbody* rb = other.simulatedBody();
    if (rb && &rb->gameObject() != &other.gameObject() && Usable(pair.trigger) &&
        Usable(pair.other))
        SendTriggerTo(rb->gameObject(), rb->receivers(), kind, pair.other, pair.trigger);
}

void ContactTracker::SendTriggerTo(SceneObject& receiver, ReceiverCache& cache, Kind kind,
                                   const Ref<Collider>& own, const Ref<Collider>& argument) {
    const std::vector<Ref<Behaviour>>& receivers = cache.Get(receiver);
    // Bounded by the size at the start: a callback may add components.
    const std::size_t count = receivers.size();
    for (std::size_t i = 0; own && i < count && i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        if (!b || !b->isActiveAndEnabled() || b->destroyRequested() || !Usable(argument)) continue;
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
    const Vec3 vOther = c.rigidbody ? c.rigidbody->GetPointVelocity(point) : Vec3(0.0f);
    const Vec3 vSelf = mine ? mine->GetPointVelocity(point) : Vec3(0.0f);
    c.relativeVelocity = vOther - vSelf;
    SceneObject& receiver = mine ? mine->gameObject() : self.gameObject();
    Ref<SceneObject> keep(&receiver);
    Ref<Collider> keepOther(&other);
    ReceiverCache& cache = mine ? mine->receivers() : self.receivers();
    const std::vector<Ref<Behaviour>>& receivers = cache.Get(receiver);
    const std::size_t count = receivers.size();
    for (std::size_t i = 0; keep && i < count && i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        if (!b || !b->isActiveAndEnabled() || b->destroyRequested() || !Usable(keepOther)) continue;
        b->OnCollisionEnter(c);
    }
}

}  // namespace eng
