/*
 * Runs rigid-body physics for a World by keeping a Bullet dynamics world in step with the engine's
 * transforms, rigidbodies and colliders. Solid colliders under a registered body become children
 * of its compound shape, wheels are kept in a list with no Bullet object, and the rest become
 * collision objects of their own. FixedStep pushes changed transforms, shapes and layers into
 * Bullet, adds the wheel forces, steps, writes poses back and then updates contacts. Transform
 * version numbers show which side moved last, and shape or filter changes are queued until
 * SyncTransforms.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {

// Stored as the Bullet user index, so ColliderOf knows which type the user pointer must be cast
// back to.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

// Turns a layer into Bullet's one-bit group. The index wraps at 32, so layer 33 gives 33 & 31 = 1
// and group 2; the shift is unsigned because layer 31 needs the top bit.
int GroupOf(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer & 31));
}

// False as soon as one tested component is NaN or infinite; WriteBodyOut then refuses to copy the
// pose to the transform.
bool Finite(const btVector3& p, const btQuaternion& q, const btVector3& v) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) &&
           std::isfinite(q.w()) && std::isfinite(v.x()) && std::isfinite(v.y()) &&
           std::isfinite(v.z());
}

// Erases the first match and keeps the order of the rest. A value that is not in the list is
// ignored, so callers need not check first.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // Until IgnoreLayerCollision clears a bit, each layer collides with all layers.
    masks_.fill(kAllLayers);
    // Bullet's default pools hold 4096 manifolds and 4096 pair algorithms and
    // are cleared when the world starts (megabytes, a noticeable part of the
    // game's start-up); a scene of ours has a few hundred pairs at most, and
    // a full pool falls back to the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    // Built in dependency order: the dispatcher keeps a raw pointer to the configuration, and the
    // dynamics world keeps pointers to all four parts, so they must outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    ghostCallback_ = std::make_unique<btGhostPairCallback>();
    // Bullet's ghost objects learn what overlaps them only through this callback on the pair
    // cache.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    dynamics_->setGravity(bt::ToBt(gravity_));
    // Fixed solver order: the same inputs give the same result.
    dynamics_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

// Detaches whatever is still in the world, from the end backwards because each removal shrinks the
// array being walked.
PhysicsWorld::~PhysicsWorld() {
    // Objects are gone before the systems (World's teardown), but guard
    // against a world torn down in another order.
    for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
}

// Finds the world's physics system or adds it on first use, so callers can ask for it without any
// set-up order.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* physics = world.GetSystem<PhysicsWorld>()) return *physics;
    return *world.AddSystem<PhysicsWorld>(world);
}

// Bullet's setGravity also overwrites the gravity of bodies already in the world, so ApplyFlags
// has to run on each body afterwards to put its own setting back.
void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    gravityMagnitude_ = glm::length(g);
    dynamics_->setGravity(bt::ToBt(g));
    for (Rigidbody* b : bodies_)
        b->ApplyFlags();
}

// ------------------------------------------------------------ layers

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31");
        return;
    }
    // Both rows are changed so the table stays symmetric. Ignoring layers 2 and 5 clears bit 5
    // (0x20) in row 2 and bit 2 (0x04) in row 5. With the same layer twice, both references name
    // one row and the result still holds.
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    auto& ma = masks_[static_cast<std::size_t>(layerA)];
    auto& mb = masks_[static_cast<std::size_t>(layerB)];
    ma = ignore ? ma & ~bitB : ma | bitB;
    mb = ignore ? mb & ~bitA : mb | bitA;
    // Pairs already known to Bullet stay as they are until the next SyncTransforms re-adds the
    // objects.
    filtersDirty_ = true;
}

// Reading one row is enough because IgnoreLayerCollision writes both. Layers out of range count as
// not ignored.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (masks_[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

void PhysicsWorld::RefreshAllFilters() {
    // Bullet decides pairs when proxies are added, so every object is
    // re-added with its new filter.
    filtersDirty_ = false;
    ++layoutVersion_;
    for (Rigidbody* b : bodies_) {
        btRigidBody& rb = *b->body_;
        if (rb.isInWorld()) dynamics_->removeRigidBody(&rb);
        b->layer_ = b->gameObject().layer();
        dynamics_->addRigidBody(&rb, GroupOf(b->layer_), static_cast<int>(masks_[b->layer_ & 31]));
        // Adding the body gave it the world's gravity again, so its own flags are applied after
        // the add.
        b->ApplyFlags();
    }
    for (Collider* c : statics_) {
        dynamics_->removeCollisionObject(c->object_.get());
        c->layer_ = c->gameObject().layer();
        dynamics_->addCollisionObject(c->object_.get(), GroupOf(c->layer_), MaskFor(*c));
    }
}

// Bullet pairs two objects only if each one's mask accepts the other's group, so a mask of 0 keeps
// a trigger out of every broadphase pair.
int PhysicsWorld::MaskFor(const Collider& collider) const {
    return collider.isTrigger ? 0 : static_cast<int>(masks_[collider.gameObject().layer() & 31]);
}

// Tests a collider against a caller's mask, apart from the layer table: a collider on layer 3
// passes only if bit 3 (0x8) is set. Triggers also need hitTriggers.
bool PhysicsWorld::PassesFilter(const Collider& collider, std::uint32_t layerMask,
                                bool hitTriggers) const {
    if (collider.isTrigger && !hitTriggers) return false;
    return (layerMask & (1u << (collider.gameObject().layer() & 31))) != 0;
}

// ------------------------------------------------------------ registration

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.registered_) return;
    ++layoutVersion_;
    // Set before the collider loop below, since AddCollider treats a collider under an
    // unregistered body as static.
    body.registered_ = true;
    // Bodies and colliders draw ids from one counter. 0 means not yet assigned, and an id survives
    // removal and re-adding.
    if (body.id_ == 0) body.id_ = nextId_++;
    if (!body.body_) {
        // The empty compound only gives Bullet a shape to start with; RebuildBody replaces it at
        // the end of this call. The Bullet body itself is kept when the component is registered
        // again.
        body.compound_ = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, body.compound_.get());
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserPointer(&body);
        body.body_->setUserIndex(kBodyTag);
    }
    bodies_.push_back(&body);
    // Built now, not at the body's first contact in a race.
    body.receivers().Get(body.gameObject());
    // Colliders that registered before their body became static; take them.
    for (Collider* c : body.GetComponentsInChildren<Collider>()) {
        if (!c->registered_ || c->body_ || c->attachedRigidbody() != &body) continue;
        if (c->isWheel()) {
            c->body_ = &body;
            ++body.wheelCount_;
            continue;
        }
        // Drops the collider's standalone Bullet object first; otherwise it would collide both on
        // its own and as part of the compound.
        RemoveCollider(*c);
        c->registered_ = true;
        AddCollider(*c);
    }
    RebuildBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.registered_) return;
    ++layoutVersion_;
    // Cleared before the colliders are handed on, so AddCollider no longer sees a usable body and
    // makes them static instead of attaching them again.
    body.registered_ = false;
    EraseValue(bodies_, &body);
    EraseValue(dirtyBodies_, &body);
    if (wheelCandidatesFor_ == &body) wheelCandidatesFor_ = nullptr;
    // Out of the world before the colliders get objects of their own, so the old compound and the
    // new static shapes are never in it together.
    if (body.body_ && body.body_->isInWorld()) dynamics_->removeRigidBody(body.body_.get());
    contacts_.Forget(body.id_);
    // Colliders that stay behind (only the body went away) become static.
    for (Collider* c : body.GetComponentsInChildren<Collider>(true)) {
        if (c->body_ != &body) continue;
        contacts_.Forget(c->id_);
        c->body_ = nullptr;
        // Colliders that are disabled or being destroyed along with the body are only detached;
        // giving them a static object would leave a shape behind in the scene.
        if (c->registered_ && !c->isWheel() && !c->gameObject().destroyRequested() &&
            !c->destroyRequested() && c->isActiveAndEnabled()) {
            c->registered_ = false;
            AddCollider(*c);
        }
    }
    // Wheels stay in the wheel list without a body. AddBody adopts them again and counts them from
    // the zero set here.
    for (WheelCollider* w : wheels_)
        if (w->body_ == &body) w->body_ = nullptr;
    body.wheelCount_ = 0;
}

// Sorts a collider into one of three places: the wheel list, the compound of a registered body, or
// a Bullet object of its own. A compound member is only queued here, and its body is rebuilt at
// the next sync.
void PhysicsWorld::AddCollider(Collider& collider) {
    ++layoutVersion_;
    if (collider.id_ == 0) collider.id_ = nextId_++;
    collider.registered_ = true;
    collider.receivers().Get(collider.gameObject());
    // One behind the current version, so the collider counts as out of date until something syncs
    // it.
    collider.syncedVersion_ = collider.transform().version() - 1;
    // attached_ records the nearest body above even if that body is not registered; body_ is set
    // only for a registered one.
    collider.attached_ = collider.gameObject().GetComponentInParent<Rigidbody>();
    Rigidbody* rb = collider.attached_;
    if (rb && !rb->registered_) rb = nullptr;
    if (collider.isWheel()) {
        collider.body_ = rb;
        if (rb) ++rb->wheelCount_;
        if (std::find(wheels_.begin(), wheels_.end(), &collider) == wheels_.end())
            wheels_.push_back(static_cast<WheelCollider*>(&collider));
        return;
    }
    // Triggers stay out of the compound even on a body, because a child shape would add solid
    // contact and shift the mass centre.
    if (rb && !collider.isTrigger) {
        collider.body_ = rb;
        MarkBodyShapeDirty(*rb);
        return;
    }
    AddStaticCollider(collider);
}

void PhysicsWorld::AddStaticCollider(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape());
    Vec3 p;
    Quat q;
    collider.ShapePose(p, q);
    object->setWorldTransform(bt::Pose(p, q));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger riding on a body moves with it every step.
    if (collider.attachedRigidbody())
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects sleep, so Bullet never pairs two of them in the narrow
    // phase; a trigger riding on a body stays awake.
    object->forceActivationState(collider.attachedRigidbody() ? DISABLE_DEACTIVATION
                                                              : ISLAND_SLEEPING);
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderTag);
    const int layer = collider.gameObject().layer();
    dynamics_->addCollisionObject(object.get(), GroupOf(layer), MaskFor(collider));
    // The collider owns the object while Bullet holds only a raw pointer, so it must leave the
    // world before it is reset, as RemoveCollider does.
    collider.object_ = std::move(object);
    collider.layer_ = layer;
    collider.syncedVersion_ = collider.transform().version();
    statics_.push_back(&collider);
    if (collider.isTrigger) triggers_.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ++layoutVersion_;
    contacts_.Forget(collider.id_);
    // Cleared ahead of the rebuild below, which collects only colliders that are registered and
    // still point at the body.
    collider.registered_ = false;
    if (collider.isWheel()) {
        EraseValue(wheels_, static_cast<WheelCollider*>(&collider));
        if (collider.body_) --collider.body_->wheelCount_;
        collider.body_ = nullptr;
        return;
    }
    if (Rigidbody* rb = collider.body_) {
        collider.body_ = nullptr;
        // At once: the compound must not keep a shape that may be freed.
        if (rb->registered_) RebuildBody(*rb);
        return;
    }
    if (collider.object_) {
        dynamics_->removeCollisionObject(collider.object_.get());
        collider.object_.reset();
    }
    EraseValue(statics_, &collider);
    EraseValue(triggers_, &collider);
}

// Queues a body once however many of its colliders change, so adding five colliders costs one
// rebuild at the next SyncTransforms.
void PhysicsWorld::MarkBodyShapeDirty(Rigidbody& body) {
    if (std::find(dirtyBodies_.begin(), dirtyBodies_.end(), &body) == dirtyBodies_.end())
        dirtyBodies_.push_back(&body);
}

// Takes effect before returning: the sync drains the whole queue, so other waiting bodies are
// rebuilt too.
void PhysicsWorld::RefreshBodyFlags(Rigidbody& body) {
    if (!body.registered_) return;
    MarkBodyShapeDirty(body);
    SyncTransforms();
}

// Rebuilds the compound, mass centre, pose and flags from the colliders that now belong to the
// body. The body leaves the world first and is added again at the end, so Bullet never steps a
// half-changed body and makes its pairs anew.
void PhysicsWorld::RebuildBody(Rigidbody& body) {
    ++layoutVersion_;
    btRigidBody& rb = *body.body_;
    if (rb.isInWorld()) dynamics_->removeRigidBody(&rb);

    std::vector<Collider*> parts;
    for (Collider* c : body.GetComponentsInChildren<Collider>())
        if (c->registered_ && c->body_ == &body && !c->isWheel() && !c->isTrigger)
            parts.push_back(c);

    const Vec3 origin = body.transform().position();
    const Quat inv = glm::inverse(body.transform().rotation());
    std::vector<Vec3> centres;
    centres.reserve(parts.size());
    Vec3 sum(0.0f);
    float weight = 0.0f;
    // Averages the collider centres in body space, weighted by the volume of each shape's bounding
    // box. Volume 8 at x = 0 and volume 2 at x = 5 give (0 + 10) / 10 = 1.
    for (Collider* c : parts) {
        Vec3 p;
        Quat q;
        c->ShapePose(p, q);
        Vec3 local = inv * (p - origin);
        centres.push_back(local);
        btVector3 mn, mx;
        c->shape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        // The floor keeps a flat shape with no volume from weighing nothing, so the division below
        // is by a positive weight whenever there are parts.
        float w = std::max(1e-6f, e.x() * e.y() * e.z());
        sum += local * w;
        weight += w;
    }
    if (!body.customCenterOfMass_) body.centerOfMass_ = weight > 0.0f ? sum / weight : Vec3(0.0f);

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    // A second pass, since the offsets need the finished mass centre. Bullet takes a body's origin
    // as its centre of mass, so children are placed relative to that point and not to the
    // transform.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Vec3 p;
        Quat q;
        parts[i]->ShapePose(p, q);
        compound->addChildShape(bt::Pose(centres[i] - body.centerOfMass_, inv * q),
                                parts[i]->shape());
    }
    // The body must point at the new compound before the next line frees the old one.
    rb.setCollisionShape(compound.get());
    body.compound_ = std::move(compound);

    const Quat rot = body.transform().rotation();
    rb.setWorldTransform(bt::Pose(origin + rot * body.centerOfMass_, rot));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Old speed is cleared so that a body turned kinematic does not keep drifting or push
        // others with it.
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        // Forced, because Bullet's setActivationState ignores a change away from
        // DISABLE_DEACTIVATION and the body could then never sleep again.
        rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setCollisionFlags(flags);
    body.ApplyMassProperties();
    const int layer = body.gameObject().layer();
    body.layer_ = layer;
    dynamics_->addRigidBody(&rb, GroupOf(layer), static_cast<int>(masks_[layer & 31]));
    body.ApplyFlags();  // addRigidBody resets the gravity to the world's
    rb.activate(true);
    body.syncedVersion_ = body.transform().version();
    body.shapeDirty_ = false;
}

// ------------------------------------------------------------ sync

void PhysicsWorld::SyncTransforms() {
    // Shapes come first: a rebuild also sets the pose, layer and version, so the loops below find
    // nothing left to do for those bodies.
    if (!dirtyBodies_.empty()) {
        // Rebuilding may register nothing new, but copy to be safe.
        std::vector<Rigidbody*> dirty;
        dirty.swap(dirtyBodies_);
        for (Rigidbody* b : dirty)
            if (b->registered_) RebuildBody(*b);
    }
    if (filtersDirty_) RefreshAllFilters();
    for (Rigidbody* b : bodies_) {
        // Changing one layer only raises the flag; a single refresh after both loops covers all
        // the objects that moved layer.
        if (b->layer_ != b->gameObject().layer()) {
            b->layer_ = b->gameObject().layer();
            filtersDirty_ = true;
        }
        // The versions differ only if something other than WriteBodyOut moved the transform, which
        // then wins over Bullet's pose.
        if (b->syncedVersion_ != b->transform().version()) SyncBodyIn(*b);
    }
    for (Collider* c : statics_) {
        if (c->layer_ != c->gameObject().layer()) {
            c->layer_ = c->gameObject().layer();
            filtersDirty_ = true;
        }
    }
    if (filtersDirty_) RefreshAllFilters();
    // Kinematic objects here are triggers riding on a body. They are synced on every call, while
    // true statics are touched only when their transform changes.
    for (Collider* c : statics_)
        if (c->syncedVersion_ != c->transform().version() || c->object_->isKinematicObject())
            SyncStatic(*c);
}

// Teleports the Bullet body to its transform, leaving its velocities alone. The bounding box is
// updated at once so the broadphase finds the body at its new place.
void PhysicsWorld::SyncBodyIn(Rigidbody& body) {
    btRigidBody& rb = *body.body_;
    const Quat rot = body.transform().rotation();
    btTransform t = bt::Pose(body.transform().position() + rot * body.centerOfMass_, rot);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    rb.activate(true);
    dynamics_->updateSingleAabb(&rb);
    body.syncedVersion_ = body.transform().version();
}

void PhysicsWorld::SyncStatic(Collider& collider) {
    Vec3 p;
    Quat q;
    collider.ShapePose(p, q);
    collider.object_->setWorldTransform(bt::Pose(p, q));
    dynamics_->updateSingleAabb(collider.object_.get());
    collider.syncedVersion_ = collider.transform().version();
}

void PhysicsWorld::WriteBodyOut(Rigidbody& body) {
    btRigidBody& rb = *body.body_;
    // Kinematic bodies are driven by their transform, and a sleeping body has not moved, so
    // neither has a pose to write back.
    if (body.isKinematic_ || !rb.isActive()) return;
    const btTransform& t = rb.getWorldTransform();
    const btQuaternion q = t.getRotation();
    if (!Finite(t.getOrigin(), q, rb.getLinearVelocity()) ||
        !std::isfinite(rb.getAngularVelocity().x())) {
        // A blown-up body goes back to its last good pose, at rest.
        ++invalidBodies_;
        Log::Error("Rigidbody '" + body.gameObject().name() +
                   "' became non-finite; reset to its last pose");
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // The transform still holds the pose from before the bad step, so syncing inwards restores
        // it.
        SyncBodyIn(body);
        return;
    }
    const Quat rot = bt::FromBt(q);
    // Undoes the mass-centre offset. With the centre at (0, 1, 0) and Bullet's origin at y = 3, an
    // upright body gets y = 2, and one rolled half a turn about z gets y = 4.
    body.transform().SetPose(bt::FromBt(t.getOrigin()) - rot * body.centerOfMass_, rot);
    // Marks the new version as seen; without it the next sync would take this write for an outside
    // move and wake the body every step.
    body.syncedVersion_ = body.transform().version();
}

// ------------------------------------------------------------ step

// Each part of the step is a Bullet profile zone of its own (free unless a
// profiler is installed), beside Bullet's own zones inside stepSimulation.
void PhysicsWorld::FixedStep(float dt) {
    CProfileSample step("PhysicsWorld::FixedStep");
    {
        CProfileSample zone("PhysicsWorld::Sync");
        SyncTransforms();
    }
    {
        CProfileSample zone("PhysicsWorld::Wheels");
        // Runs after the sync, so wheels see current poses, and before the step, which uses up and
        // clears the forces they add.
        StepWheels(wheels_.data(), wheels_.size(), dt);
    }
    {
        CProfileSample zone("PhysicsWorld::BulletStep");
        // With zero substeps Bullet advances by exactly dt in one go, without saving up time or
        // interpolating poses.
        dynamics_->stepSimulation(dt, 0, dt);
    }
    ++steps_;
    {
        CProfileSample zone("PhysicsWorld::WriteBack");
        for (Rigidbody* b : bodies_)
            WriteBodyOut(*b);
    }
    // Last, so contacts are handled when the transforms already hold the new poses.
    contacts_.Update(*this, steps_);
}

void PhysicsWorld::StepWheels(WheelCollider* const* wheels, std::size_t count, float dt) {
    // Sized up front for one run and one body per wheel. Growing later would move the entries and
    // break the references and pointers held into them. The arrays never shrink.
    if (wheelRuns_.size() < count) {
        wheelRuns_.resize(count);
        wheelBodies_.resize(count);
    }
    wheelRunCount_ = 0;
    wheelBodyCount_ = 0;
    // All wheels are cast before any run is settled, so no cast sees a body changed by another
    // wheel's force in the same step.
    for (std::size_t i = 0; i < count;)
        i += WheelCollider::CastRun(*this, wheels + i, count - i, dt);
    // A body's forces go to its Bullet body after its last run, before the
    // next body's wheels push on anything.
    for (std::size_t r = 0; r < wheelRunCount_; ++r) {
        WheelRun& run = wheelRuns_[r];
        WheelCollider::SettleRun(*this, run, dt);
        // Runs that share a body must be neighbours. For bases A, A, B the forces are applied
        // after the second run and after the third.
        if (r + 1 == wheelRunCount_ || wheelRuns_[r + 1].base != run.base)
            ApplyWheelForces(*run.base);
    }
}

namespace {
// The scale a transform's world matrix carries, without refreshing it.
Vec3 ChainScale(const Transform& t) {
    // Multiplies local scales up the parent chain, component by component: (1, 2, 1) under a
    // parent of (2, 2, 2) gives (2, 4, 2). Rotations between the levels are not considered.
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent())
        s = p->localScale() * s;
    return s;
}
}  // namespace

// Reuses the last entry when consecutive wheels share a body. Only that entry is compared, so the
// order A, B, A loads A twice.
WheelBody& PhysicsWorld::WheelBodyOf(Rigidbody& body) {
    if (wheelBodyCount_ > 0 && wheelBodies_[wheelBodyCount_ - 1].rigidbody == &body)
        return wheelBodies_[wheelBodyCount_ - 1];
    WheelBody& w = wheelBodies_[wheelBodyCount_++];
    LoadWheelBody(body, w);
    return w;
}

void PhysicsWorld::LoadWheelBody(Rigidbody& body, WheelBody& w) {
    const btRigidBody& rb = *body.body_;
    const btTransform& pose = rb.getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    w.rigidbody = &body;
    // This is the centre of mass, not the transform's position; the offset between them is kept in
    // centerOfMass.
    w.position = bt::FromBt(pose.getOrigin());
    w.right = bt::FromBt(basis.getColumn(0));
    w.up = bt::FromBt(basis.getColumn(1));
    w.forward = bt::FromBt(basis.getColumn(2));
    w.linearVelocity = bt::FromBt(rb.getLinearVelocity());
    w.angularVelocity = bt::FromBt(rb.getAngularVelocity());
    w.linearFactor = bt::FromBt(rb.getLinearFactor());
    // An equal share per wheel: 1200 on four wheels is 300 each. The minimum of 1 avoids dividing
    // by zero.
    w.sprungMass = body.mass_ / static_cast<float>(std::max(1, body.wheelCount_));
    w.driven = !body.isKinematic_;
    const Transform& t = body.transform();
    w.version = t.version();
    w.scale = ChainScale(t);
    w.centerOfMass = body.centerOfMass_;
    w.force = Vec3(0.0f);
    w.torque = Vec3(0.0f);
    w.pending = false;
}

// What btRigidBody::applyForce does per force, once for the sum.
void PhysicsWorld::ApplyWheelForces(WheelBody& w) {
    // With nothing pending the body is left untouched, so a resting one is not woken for a zero
    // force.
    if (!w.pending) return;
    w.pending = false;
    Rigidbody* body = w.rigidbody;
    if (body && body->body_ && !body->isKinematic_) {
        btRigidBody& rb = *body->body_;
        rb.activate();
        rb.applyCentralForce(bt::ToBt(w.force));
        rb.applyTorque(bt::ToBt(w.torque));
    }
    // The sum is emptied even if the body was kinematic or gone, so a later call cannot apply the
    // same forces again.
    w.force = Vec3(0.0f);
    w.torque = Vec3(0.0f);
}

// Maps a Bullet object back to its collider, or null if the object is null, has neither tag, or is
// a body without shapes.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    // The cast relies on AddBody and RebuildBody giving tagged bodies nothing but compound shapes.
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    const int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    // An index outside the compound falls back to the first child: with three children, both -1
    // and 7 become 0.
    if (childIndex < 0 || childIndex >= n) childIndex = 0;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace eng
