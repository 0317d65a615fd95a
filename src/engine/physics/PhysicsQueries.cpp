// The query half of PhysicsWorld: rays, sphere casts, overlaps and the
// narrow wheel ray that tests only what the ray's box touches.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelBody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {

// Stands in for an unlimited cast. An infinite length would turn the end point's zero components
// into NaN (0 times infinity), so a finite far point is used instead.
constexpr float kFarAway = 1.0e5f;

// Negative limits become 0, and infinite or NaN ones become kFarAway, so the result is always
// finite and at least 0.
float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kFarAway;
}

// A vector too short to normalise gives +Z instead of dividing by nearly zero, so a cast with a
// zero direction runs along +Z and no NaN gets into Bullet.
Vec3 Unit(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0.0f, 0.0f, 1.0f);
}

// The test shared by the rays, the sweeps and the overlaps. It runs on each reported hit, after
// Bullet has found it, because the collectors below let every proxy through.
struct Filter {
    std::uint32_t layerMask;
    bool hitTriggers;
    bool Accepts(const Collider* c) const {
        if (!c || (c->isTrigger && !hitTriggers)) return false;
        // Masking with 31 keeps the shift inside the 32 bits of the mask: layer 33, say, tests bit
        // 1.
        return (layerMask & (1u << (c->gameObject().layer() & 31))) != 0;
    }
};

// Adds one Bullet ray or sweep result to `hits` when the filter takes its
// collider (a child shape of a body resolves to its own collider); the
// normal is turned into world space when Bullet gives it in the object's.
void AddHit(const Filter& filter, const btCollisionObject* object,
            const btCollisionWorld::LocalShapeInfo* shapeInfo, const btVector3& normal,
            bool normalInWorldSpace, float distance, Vec3 point, std::vector<RaycastHit>& hits) {
    // Bullet reports the child of a compound in m_triangleIndex; without shape info, -1 asks for
    // the object's collider as a whole.
    const int child = shapeInfo ? shapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(object, child);
    if (!filter.Accepts(c)) return;
    // Only the rotation applies, since a normal has no position.
    const btVector3 n =
        normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    RaycastHit hit;
    hit.collider = c;
    hit.distance = distance;
    hit.point = point;
    hit.normal = Unit(bt::FromBt(n));
    hits.push_back(hit);
}

// Both collectors return the closest fraction so far, so Bullet keeps
// reporting every hit along the way. Triggers have no broadphase mask of
// their own; the filter decides.
struct AllRayHits : btCollisionWorld::RayResultCallback {
    // `from` and `to` must be set to the ray's ends before the test runs, as each hit's distance
    // and point are worked out from them: with ends 20 apart, a fraction of 0.25 gives a distance
    // of 5 and a point a quarter of the way along.
    Filter filter;
    Vec3 from, to;
    std::vector<RaycastHit> hits;
    explicit AllRayHits(Filter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const float fraction = static_cast<float>(r.m_hitFraction);
        AddHit(filter, r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
               normalInWorldSpace, fraction * glm::length(to - from), from + (to - from) * fraction,
               hits);
        return m_closestHitFraction;
    }
};

// The sweep's counterpart of AllRayHits. `length` must be set before the sweep, because it turns
// Bullet's fraction into a distance.
struct AllSweepHits : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    Vec3 from, dir;
    float length;
    std::vector<RaycastHit> hits;
    explicit AllSweepHits(Filter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // Despite its name, m_hitPointLocal holds a world-space point, so it is passed on without
        // a transform.
        AddHit(filter, r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
               normalInWorldSpace, static_cast<float>(r.m_hitFraction) * length,
               bt::FromBt(r.m_hitPointLocal), hits);
        return m_closestHitFraction;
    }
};

// Collects the colliders that touch a probe object, each once. A pair of shapes can report several
// contact points, hence the search through `hits` before adding.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* probe;
    std::vector<Collider*> hits;
    OverlapHits(Filter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // A positive distance is a gap: Bullet can report points that are close but not yet
        // touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can come as either object of the pair, so the other one is picked by identity,
        // and the child index has to come from that same side.
        const bool aIsProbe = a->getCollisionObject() == probe;
        const btCollisionObject* other =
            aIsProbe ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(other, aIsProbe ? indexB : indexA);
        if (filter.Accepts(c) && std::find(hits.begin(), hits.end(), c) == hits.end())
            hits.push_back(c);
        return 0;
    }
};

// The sort is stable, so hits at equal distance keep the order they were gathered in.
void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

// Slab test of a ray (from, along unit dir, up to len) against an oriented
// box: its pose's basis, the pose's inverse and its half extents. The normal
// is a unit axis of the box, in world space.
bool RayBox(const btMatrix3x3& basis, const btTransform& inv, const btVector3& half,
            const btVector3& from, const btVector3& dir, float len, float& t, btVector3& normal) {
    const btMatrix3x3& r = inv.getBasis();
    const btVector3& p = inv.getOrigin();
    // The ray is inside the box between tNear and tFar. Each axis narrows that span, and the box
    // is missed as soon as the span is empty. Starting from 0 and len also rules out boxes behind
    // the start or beyond the end.
    float tNear = 0.0f, tFar = len;
    int axisNear = -1;
    float signNear = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const btVector3& row = r[i];
        // The start and the direction in the box's frame, along axis i. The direction takes the
        // rotation only.
        const float o = row.x() * from.x() + row.y() * from.y() + row.z() * from.z() + p[i];
        const float d = row.x() * dir.x() + row.y() * dir.y() + row.z() * dir.z();
        const float h = half[i];
        // The ray runs along this slab's faces: it misses if it starts outside them, otherwise
        // this axis sets no limit. Dividing by d would blow up here.
        if (std::abs(d) < 1e-9f) {
            if (o < -h || o > h) return false;
            continue;
        }
        const float invD = 1.0f / d;
        float t0 = (-h - o) * invD;
        float t1 = (h - o) * invD;
        float s = -1.0f;
        // Heading down the axis, the ray meets the +h face first. With h = 1, o = 3 and d = -1, t0
        // is 4 and t1 is 2; swapped, the ray enters at 2 and the normal's sign is +1.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // The axis entered last is the face really hit, since only then is the ray inside all
        // three slabs.
        if (t0 > tNear) {
            tNear = t0;
            axisNear = i;
            signNear = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (axisNear < 0) return false;  // starts inside: no surface to stand on
    // Column axisNear of the basis is that box axis in world space. `t` and `normal` are written
    // only on a hit, which RaySolid relies on to keep the last child's result.
    normal = btVector3(basis[0][axisNear], basis[1][axisNear], basis[2][axisNear]) * signNear;
    t = tNear;
    return true;
}

// Tells whether RaySolid may cast every child to a box. A compound without children passes too,
// and simply gives no hits.
bool BoxesOnly(const btCollisionShape* shape) {
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    return true;
}

}  // namespace

// Gathers every hit and keeps the nearest. `hit` is left as it was when nothing is struck.
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) {
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    SyncTransforms();
    AllRayHits cb(Filter{layerMask, hitTriggers});
    cb.from = origin;
    cb.to = origin + Unit(direction) * Reach(maxDistance);
    dynamics_->rayTest(bt::ToBt(cb.from), bt::ToBt(cb.to), cb);
    SortByDistance(cb.hits);
    // A member of a local is not moved on return by itself; without std::move the list would be
    // copied.
    return std::move(cb.hits);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, std::uint32_t layerMask,
                                                    bool hitTriggers) {
    SyncTransforms();
    const Filter filter{layerMask, hitTriggers};
    std::vector<RaycastHit> hits;
    // Colliders the sphere already touches at its start come from an overlap test. Their point is
    // the closest one to the origin and their normal points from there to the origin, or along +Z
    // if the two coincide.
    for (Collider* c : OverlapSphere(origin, radius, layerMask, hitTriggers)) {
        RaycastHit h;
        h.collider = c;
        h.point = c->ClosestPoint(origin);
        h.normal = Unit(origin - h.point);
        hits.push_back(h);
    }
    const float len = Reach(maxDistance);
    // With next to no length there is nothing to sweep, and the overlaps alone are the answer.
    if (len > 1e-4f) {
        // The radius is kept above zero so that Bullet gets a sphere with some size.
        btSphereShape sphere(std::max(1e-4f, radius));
        AllSweepHits cb(filter);
        cb.from = origin;
        cb.dir = Unit(direction);
        cb.length = len;
        const btTransform a = bt::Pose(origin, Quat(1, 0, 0, 0));
        const btTransform b = bt::Pose(origin + cb.dir * len, Quat(1, 0, 0, 0));
        dynamics_->convexSweepTest(&sphere, a, b, cb);
        for (const RaycastHit& h : cb.hits) {
            auto same = [&](const RaycastHit& e) { return e.collider == h.collider; };
            // Each collider is listed once, and one touched at the start keeps its overlap entry
            // rather than the sweep's.
            if (std::none_of(hits.begin(), hits.end(), same)) hits.push_back(h);
        }
    }
    SortByDistance(hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                   std::uint32_t layerMask, bool hitTriggers) {
    SyncTransforms();
    btSphereShape sphere(std::max(1e-4f, radius));
    // The probe is never added to the world. It lives on the stack for this one test and only
    // points at the shape, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bt::Pose(center, Quat(1, 0, 0, 0)));
    OverlapHits cb(Filter{layerMask, hitTriggers}, &probe);
    dynamics_->contactTest(&probe, cb);
    return std::move(cb.hits);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                std::uint32_t layerMask, bool hitTriggers) {
    SyncTransforms();
    // Negative extents are mirrored and zero ones raised to 1e-4, so a flat box still has volume.
    btBoxShape box(bt::ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(bt::Pose(center, rotation));
    OverlapHits cb(Filter{layerMask, hitTriggers}, &probe);
    dynamics_->contactTest(&probe, cb);
    return std::move(cb.hits);
}

namespace {

struct ClosestWithChild : btCollisionWorld::ClosestRayResultCallback {
    int child = -1;
    ClosestWithChild(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // The base class shrinks the closest fraction with each hit, so Bullet only reports nearer
        // ones, and the child stored last belongs to the closest hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

// The few solid objects of a scene, walked as one flat list of their proxies:
// cheaper than a walk of the broadphase tree for every body.
void PhysicsWorld::RefreshSolids() {
    solidsLayout_ = layoutVersion_;
    solids_.clear();
    const btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // Objects without contact response can't carry a wheel. Those without a proxy have no
        // bounds, and FindWheelCandidates reads the proxy unchecked.
        if (!proxy || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        const btCollisionShape* shape = o->getCollisionShape();
        const auto* box = shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                              ? static_cast<const btBoxShape*>(shape)
                              : nullptr;
        // A rigid body's collider stays null here and is looked up when a ray hits, with the child
        // that was struck; for other objects the lookup is done once per layout.
        Collider* own = btRigidBody::upcast(o) ? nullptr : ColliderOf(o, -1);
        // The stored revision is one behind on purpose: it can't match, so the first PrepareBox
        // works out the inverse that is only an identity here.
        solids_.push_back({o, proxy, box, !box && BoxesOnly(shape), own,
                           box ? box->getHalfExtentsWithMargin() : btVector3(0, 0, 0),
                           btTransform::getIdentity(), o->getUpdateRevisionInternal() - 1});
    }
    // Room for every solid, made here so that no step allocates.
    if (wheelCandidates_.size() < solids_.size()) wheelCandidates_.resize(solids_.size());
}

// Lists the solids whose bounds meet the wheel region. CastWheelRays must set wheelRegionMin_ and
// wheelRegionMax_ first. The buffer is never shrunk, so only the first wheelCandidateCount_
// entries are valid.
void PhysicsWorld::FindWheelCandidates(const btCollisionObject* self, int mask, Vec3 direction) {
    if (solidsLayout_ != layoutVersion_) RefreshSolids();
    wheelCandidateCount_ = 0;
    // Held in locals: the candidates written below could alias them.
    const Vec3 min = wheelRegionMin_, max = wheelRegionMax_;
    const std::uint32_t count = static_cast<std::uint32_t>(solids_.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        Solid& solid = solids_[i];
        const btBroadphaseProxy* proxy = solid.proxy;
        const btVector3& lo = proxy->m_aabbMin;
        const btVector3& hi = proxy->m_aabbMax;
        if (lo.x() > max.x || hi.x() < min.x || lo.z() > max.z || hi.z() < min.z ||
            lo.y() > max.y || hi.y() < min.y)
            continue;
        // The body's own object is left out, as its wheels' rays start around it and could hit it.
        if ((proxy->m_collisionFilterGroup & mask) == 0 || solid.object == self) continue;
        WheelCandidate& c = wheelCandidates_[wheelCandidateCount_++];
        c.solid = i;
        c.aabbMin = bt::FromBt(lo);
        c.aabbMax = bt::FromBt(hi);
        if (solid.box) PrepareBox(solid, direction, c);
    }
}

// What every ray along `direction` shares against a box: its inverse pose
// (kept until the box moves) and the slabs' entry faces.
void PhysicsWorld::PrepareBox(Solid& solid, Vec3 direction, WheelCandidate& c) {
    const btCollisionObject* o = solid.object;
    if (solid.revision != o->getUpdateRevisionInternal()) {
        solid.revision = o->getUpdateRevisionInternal();
        solid.inverse = o->getWorldTransform().inverse();
    }
    // The candidate points into solids_ and into the object's live transform, so it must not
    // outlive a RefreshSolids; CastWheelRays searches again when the layout changes.
    c.inverse = &solid.inverse;
    c.basis = &o->getWorldTransform().getBasis();
    const btMatrix3x3& r = solid.inverse.getBasis();
    for (int a = 0; a < 3; ++a) {
        // The direction along box axis a, from the rotation part of the inverse pose.
        const float d = r[a].x() * direction.x + r[a].y() * direction.y + r[a].z() * direction.z;
        // The ray enters through the face it heads into.
        const float s = d > 0.0f ? -1.0f : 1.0f;
        c.side[a] = s;
        // Choosing the entry face once spares each ray the swap of its slab limits. With half 2
        // and d = 0.5, the side is -1, the entry -2 and the inverse 2: a ray from -6 enters at (-2
        // + 6) * 2 = 8 and leaves at (2 + 6) * 2 = 16.
        c.entry[a] = s * solid.half[a];
        // Along a face the slab's limits are far off either way: inside the
        // slab the ray never leaves it, outside it never enters.
        c.inverseDirection[a] = 1.0f / (std::abs(d) < 1e-9f ? -s * 1e-9f : d);
    }
}

// The slab test of each lane's ray from its start along the candidate's
// direction: the latest entry, if it comes after the start, against the
// earliest exit and best.
Int4 PhysicsWorld::WheelCandidate::RayBox(const WheelRays& rays, Float4 best, Float4& t) const {
    const btMatrix3x3& r = inverse->getBasis();
    const btVector3& p = inverse->getOrigin();
    const Float4 fx = rays.fromX, fy = rays.fromY, fz = rays.fromZ;
    // The four starts moved into the box's frame, one component at a time.
    const Float4 ox = r[0].x() * fx + r[0].y() * fy + r[0].z() * fz + p.x();
    const Float4 oy = r[1].x() * fx + r[1].y() * fy + r[1].z() * fz + p.y();
    const Float4 oz = r[2].x() * fx + r[2].y() * fy + r[2].z() * fz + p.z();
    const Float4 t0x = (entry[0] - ox) * inverseDirection[0];
    const Float4 t0y = (entry[1] - oy) * inverseDirection[1];
    const Float4 t0z = (entry[2] - oz) * inverseDirection[2];
    // The exit face is the one opposite the entry face, hence the minus sign.
    const Float4 t1x = (-entry[0] - ox) * inverseDirection[0];
    const Float4 t1y = (-entry[1] - oy) * inverseDirection[1];
    const Float4 t1z = (-entry[2] - oz) * inverseDirection[2];
    // From here `near` is the latest entry so far and `axis` the slab it belongs to. An axis still
    // at -1 at the end means no slab was entered after the start. On equal entries the earlier
    // axis stays.
    const Int4 x = t0x > 0.0f;
    Int4 axis = Select(x, Splat(0), Splat(-1));
    Float4 near = Select(x, t0x, Splat(0.0f));
    const Int4 y = t0y > near;
    near = Select(y, t0y, near);
    axis = Select(y, Splat(1), axis);
    const Int4 z = t0z > near;
    near = Select(z, t0z, near);
    axis = Select(z, Splat(2), axis);
    const Float4 far = Min(Min(best, t1x), Min(t1y, t1z));
    // Inside at the start: nothing to stand on.
    const Int4 hits = (axis >= 0) & ~(near > far) & ~(near >= best);
    // `t` is filled in for every lane, missed ones included; only lanes with a returned axis of 0
    // or more may be used.
    t = near;
    return Select(hits, axis, Splat(-1));
}

// The unit axis of the box a ray entered through, in world space.
inline Vec3 PhysicsWorld::WheelCandidate::Normal(int axis) const {
    const btMatrix3x3& b = *basis;
    return Vec3(b[0][axis], b[1][axis], b[2][axis]) * side[axis];
}

// The ray against a solid that is not a single box: a compound of boxes
// child by child, anything else through Bullet.
bool PhysicsWorld::RaySolid(const Solid& solid, Vec3 start, Vec3 along, float length, float& t,
                            Vec3& normal, int& child) {
    const btCollisionObject* o = solid.object;
    const btTransform& pose = o->getWorldTransform();
    const btVector3 from = bt::ToBt(start), direction = bt::ToBt(along);
    btVector3 n;
    bool any = false;
    if (solid.boxes) {
        const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btTransform part = pose * compound->getChildTransform(i);
            const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
            if (!RayBox(part.getBasis(), part.inverse(), box->getHalfExtentsWithMargin(), from,
                        direction, length, t, n))
                continue;
            // Shortening the ray to the hit just found means a later child counts only if it is no
            // farther, so the last one accepted is the nearest.
            length = t;
            child = i;
            any = true;
        }
    } else {
        const btVector3 to = from + direction * length;
        ClosestWithChild cb(from, to);
        const btTransform ta(btQuaternion::getIdentity(), from);
        const btTransform tb(btQuaternion::getIdentity(), to);
        // Tests this one object directly, without going through the broadphase.
        btCollisionWorld::rayTestSingle(ta, tb, solid.object, o->getCollisionShape(), pose, cb);
        any = cb.hasHit();
        if (any) {
            t = cb.m_closestHitFraction * length;
            n = cb.m_hitNormalWorld.normalized();
            child = cb.child;
        }
    }
    if (any) normal = bt::FromBt(n);
    return any;
}

// Finds the nearest solid below up to four wheels at once, one ray per lane, all along one
// direction. Distances are counted in lengths of `direction`, so it should be a unit vector.
// Unlike the queries above, it does not call SyncTransforms. Results go to rays.hit and
// rays.ground.
void PhysicsWorld::CastWheelRays(const Rigidbody* own, int mask, WheelRays& rays) {
    // Each ray's box, and the box of them all.
    const Vec3 direction = rays.direction;
    const Float4 toX = rays.fromX + direction.x * rays.length;
    const Float4 toY = rays.fromY + direction.y * rays.length;
    const Float4 toZ = rays.fromZ + direction.z * rays.length;
    const Float4 minX = Min(rays.fromX, toX), maxX = Max(rays.fromX, toX);
    const Float4 minY = Min(rays.fromY, toY), maxY = Max(rays.fromY, toY);
    const Float4 minZ = Min(rays.fromZ, toZ), maxZ = Max(rays.fromZ, toZ);
    const Vec3 mn(LeastOf(minX), LeastOf(minY), LeastOf(minZ));
    const Vec3 mx(GreatestOf(maxX), GreatestOf(maxY), GreatestOf(maxZ));
    const float reach = GreatestOf(rays.length);
    // One candidate search per body and step: its wheels share what lies
    // around the body and ray along the body's down.
    const bool inRegion = mn.x >= wheelRegionMin_.x && mn.y >= wheelRegionMin_.y &&
                          mn.z >= wheelRegionMin_.z && mx.x <= wheelRegionMax_.x &&
                          mx.y <= wheelRegionMax_.y && mx.z <= wheelRegionMax_.z;
    // The last search is reused only for the same body, step, mask, layout and bit-for-bit
    // direction, and while all the rays lie in the region searched. Rays without a body always
    // search anew.
    if (wheelCandidatesFor_ != own || !own || wheelCandidatesStep_ != steps_ ||
        wheelCandidatesMask_ != mask || solidsLayout_ != layoutVersion_ ||
        std::memcmp(&wheelCandidatesDirection_, &direction, sizeof(Vec3)) != 0 || !inRegion) {
        wheelCandidatesFor_ = own;
        wheelCandidatesStep_ = steps_;
        wheelCandidatesMask_ = mask;
        wheelCandidatesDirection_ = direction;
        wheelRegionMin_ = mn;
        wheelRegionMax_ = mx;
        if (own && own->body()->getBroadphaseHandle()) {
            const btBroadphaseProxy* proxy = own->body()->getBroadphaseHandle();
            // Growing the region to the body's bounds plus the longest ray lets the body's other
            // wheels reuse the search. With bounds from -1 to 1 in x and a reach of 0.8, it covers
            // at least -1.8 to 1.8: a ray at 1.2 fits, one at 2 starts a new search.
            wheelRegionMin_ = glm::min(wheelRegionMin_, bt::FromBt(proxy->m_aabbMin) - reach);
            wheelRegionMax_ = glm::max(wheelRegionMax_, bt::FromBt(proxy->m_aabbMax) + reach);
        }
        FindWheelCandidates(own ? own->body() : nullptr, mask, direction);
    }

    // Switches off the lanes beyond the count: with three rays, lanes 0 to 2 are on and lane 3
    // can't hit.
    const Int4 lanes = Int4{0, 1, 2, 3} < rays.count;
    // Each lane's nearest distance so far, starting at its ray's full length; every hit lowers it,
    // which shortens the ray for the remaining candidates.
    Float4 best = rays.length;
    // Only the flags are cleared. A lane's `ground` means something only where its flag is set.
    for (int l = 0; l < kWheelLanes; ++l)
        rays.hit[l] = false;
    for (std::uint32_t i = 0; i < wheelCandidateCount_; ++i) {
        const WheelCandidate& c = wheelCandidates_[i];
        // A cheap test of each ray's own box against the candidate's bounds; the search region is
        // wider than a single ray, so many candidates end here.
        const Int4 meets =
            lanes & ~((minX > c.aabbMax.x) | (maxX < c.aabbMin.x) | (minY > c.aabbMax.y) |
                      (maxY < c.aabbMin.y) | (minZ > c.aabbMax.z) | (maxZ < c.aabbMin.z));
        if (!Any(meets)) continue;
        const Solid& solid = solids_[c.solid];
        if (solid.box) {
            Collider* collider = solid.collider ? solid.collider : ColliderOf(solid.object, -1);
            // Skipped before `best` is touched, so a solid without a collider can't hide one
            // farther along the ray.
            if (!collider) continue;
            Float4 t;
            // RayBox tests all four lanes, so those that are off or whose box misses are masked
            // out again here.
            const Int4 axis = Select(meets, c.RayBox(rays, best, t), Splat(-1));
            if (!Any(axis >= 0)) continue;
            best = Select(axis >= 0, t, best);
            for (int l = 0; l < rays.count; ++l) {
                if (axis[l] < 0) continue;
                rays.hit[l] = true;
                rays.ground[l] = {collider, solid.object, t[l], c.Normal(axis[l])};
            }
            continue;
        }
        // Compounds and other shapes are tested lane by lane, as RaySolid takes one ray.
        for (int l = 0; l < rays.count; ++l) {
            if (!meets[l]) continue;
            const Vec3 from(rays.fromX[l], rays.fromY[l], rays.fromZ[l]);
            float at = 0.0f;
            Vec3 n;
            int child = -1;
            // The ray is cut at the lane's best distance, and a hit right at that distance is
            // dropped, as in the box case.
            if (!RaySolid(solid, from, direction, best[l], at, n, child) || at >= best[l]) continue;
            Collider* collider = solid.collider ? solid.collider : ColliderOf(solid.object, child);
            if (!collider) continue;
            // Set only once the collider is known, for the same reason as in the box case.
            best[l] = at;
            rays.hit[l] = true;
            rays.ground[l] = {collider, solid.object, at, n};
        }
    }
}

}  // namespace eng
