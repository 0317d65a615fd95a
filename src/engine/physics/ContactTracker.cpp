#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {

bool Usable(const Ref<Collider>& c) {
    return c && !c->destroyRequested() && !c->gameObject().destroyRequested() &&
           c->isActiveAndEnabled();
}

// Whether a wheel's sphere touches a trigger volume: exact for box and
// sphere triggers, by bounds for the others.
bool WheelInTrigger(const WheelCollider& wheel, const Collider& trigger, const Bounds& triggerBox) {
    const Vec3 c = wheel.wheelCenter();
    const float r = wheel.radius;
    const Vec3 nearest = triggerBox.ClosestPoint(c);
    if (glm::dot(nearest - c, nearest - c) > r * r) return false;
    if (dynamic_cast<const BoxCollider*>(&trigger) ||
        dynamic_cast<const SphereCollider*>(&trigger)) {
        const Vec3 p = trigger.ClosestPoint(c);
        return glm::dot(p - c, p - c) <= r * r;
    }
    return true;
}

bool BoxBox(const btTransform& ta, const btVector3& ha, const btTransform& tb,
            const btVector3& hb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btVector3 axesA[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
    btVector3 axesB[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
    auto separated = [&](const btVector3& axis) {
        const btScalar len2 = axis.length2();
        if (len2 < 1e-10f) return false;
        btScalar ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::abs(axesA[i].dot(axis));
            rb += hb[i] * std::abs(axesB[i].dot(axis));
        }
        return std::abs(d.dot(axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axesA[i]) || separated(axesB[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(axesA[i].cross(axesB[j]))) return false;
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

void ContactTracker::CollectBodies(PhysicsWorld& physics) {
    const auto& triggers = physics.triggers();
    if (triggers.empty()) return;
    for (Rigidbody* body : physics.bodies()) {
        btRigidBody* rb = body->body();
        const btBroadphaseProxy* proxy = rb ? rb->getBroadphaseHandle() : nullptr;
        if (!proxy) continue;
        const Bounds box =
            Bounds::FromMinMax(bt::FromBt(proxy->m_aabbMin), bt::FromBt(proxy->m_aabbMax));
        const std::uint32_t bodyBit = 1u << (body->gameObject().layer() & 31);
        const auto* compound = static_cast<const btCompoundShape*>(rb->getCollisionShape());
        for (std::size_t t = 0; t < triggers.size(); ++t) {
            Collider* trigger = triggers[t];
            if (trigger->attachedRigidbody() == body) continue;
            if ((physics.CollisionMaskOf(trigger->gameObject().layer()) & bodyBit) == 0) continue;
            if (!box.Intersects(triggerBounds_[t])) continue;
            const btCollisionObject* volume = trigger->ownObject();
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                const btTransform pose = rb->getWorldTransform() * compound->getChildTransform(i);
                if (!ShapesOverlap(*child, pose, *volume->getCollisionShape(),
                                   volume->getWorldTransform()))
                    continue;
                auto* other = static_cast<Collider*>(child->getUserPointer());
                current_.push_back({trigger->physicsId(), other->physicsId(), trigger, other});
            }
        }
    }
}

void ContactTracker::Update(PhysicsWorld& physics, std::int64_t step) {
    current_.clear();
    touching_.clear();
    pending_.clear();
    triggerBounds_.clear();
    for (Collider* trigger : physics.triggers())
        triggerBounds_.push_back(trigger->bounds());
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
            current_.push_back({trigger->physicsId(), other->physicsId(), trigger, other});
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
        touching_.push_back(pair);
    }
}

void ContactTracker::CollectWheels(PhysicsWorld& physics) {
    const auto& triggers = physics.triggers();
    if (triggers.empty()) return;
    for (WheelCollider* wheel : physics.wheels()) {
        if (!wheel->simulatedBody()) continue;
        const std::uint32_t mask = physics.CollisionMaskOf(wheel->gameObject().layer());
        for (std::size_t t = 0; t < triggers.size(); ++t) {
            Collider* trigger = triggers[t];
            if ((mask & (1u << (trigger->gameObject().layer() & 31))) == 0) continue;
            if (!WheelInTrigger(*wheel, *trigger, triggerBounds_[t])) continue;
            current_.push_back({trigger->physicsId(), wheel->physicsId(), trigger, wheel});
        }
    }
}

void ContactTracker::DiffTriggers() {
    std::sort(current_.begin(), current_.end());
    current_.erase(
        std::unique(current_.begin(), current_.end(),
                    [](const TriggerPair& x, const TriggerPair& y) { return x.SameAs(y); }),
        current_.end());
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && current_[i] < previous_[j])) {
            pending_.push_back({Kind::TriggerEnter, current_[i].trigger, current_[i].other});
            ++i;
        } else if (i == current_.size() || previous_[j] < current_[i]) {
            pending_.push_back({Kind::TriggerExit, previous_[j].trigger, previous_[j].other});
            ++j;
        } else {
            pending_.push_back({Kind::TriggerStay, current_[i].trigger, current_[i].other});
            ++i;
            ++j;
        }
    }
    previous_.swap(current_);
}

void ContactTracker::DiffContacts(std::int64_t step) {
    // Several manifolds may report one collider pair; the first counts.
    std::stable_sort(touching_.begin(), touching_.end());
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
            pending_.push_back({Kind::CollisionEnter, p.a, p.b, p.point, p.normalOnB, p.impulse});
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
    std::erase_if(previous_, [&](const TriggerPair& p) {
        return p.triggerId == colliderId || p.otherId == colliderId;
    });
    std::erase_if(contacts_,
                  [&](const ContactPair& p) { return p.idA == colliderId || p.idB == colliderId; });
}

void ContactTracker::Dispatch() {
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        const Pending& e = pending_[k];
        if (!Usable(e.a) || !Usable(e.b)) continue;
        if (e.kind == Kind::CollisionEnter) {
            SendCollision(*e.a, *e.b, e.point, e.normalOnB, e.impulse);
            if (Usable(e.a) && Usable(e.b))
                SendCollision(*e.b, *e.a, e.point, -e.normalOnB, e.impulse);
        } else {
            SendTrigger(e.kind, *e.a, *e.b);
        }
    }
    pending_.clear();
}

void ContactTracker::SendTrigger(Kind kind, Collider& trigger, Collider& other) {
    Ref<Collider> keepTrigger(&trigger), keepOther(&other);
    SendTriggerTo(trigger.gameObject(), trigger.receivers(), kind, other);
    if (!Usable(keepTrigger) || !Usable(keepOther)) return;
    SendTriggerTo(other.gameObject(), other.receivers(), kind, trigger);
    Rigidbody* rb = other.simulatedBody();
    if (rb && &rb->gameObject() != &other.gameObject() && Usable(keepTrigger) && Usable(keepOther))
        SendTriggerTo(rb->gameObject(), rb->receivers(), kind, trigger);
}

void ContactTracker::SendTriggerTo(SceneObject& receiver, ReceiverCache& cache, Kind kind,
                                   Collider& other) {
    Ref<SceneObject> keep(&receiver);
    Ref<Collider> keepOther(&other);
    const std::vector<Ref<Behaviour>>& receivers = cache.Get(receiver);
    // Bounded by the size at the start: a callback may add components.
    const std::size_t count = receivers.size();
    for (std::size_t i = 0; keep && i < count && i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        if (!b || !b->isActiveAndEnabled() || b->destroyRequested() || !Usable(keepOther)) continue;
        switch (kind) {
            case Kind::TriggerEnter:
                b->OnTriggerEnter(other);
                break;
            case Kind::TriggerStay:
                b->OnTriggerStay(other);
                break;
            case Kind::TriggerExit:
                b->OnTriggerExit(other);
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
