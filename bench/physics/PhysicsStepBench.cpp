// One fixed step of the configured team race (the shipped configuration's line-up, through
// the game's set-up and race states), our physics layer against a bare Bullet world running the
// same scene, stepped side by side in every iteration (one step of each):
// - ours: the race world's frame with one fixed step (every behaviour's FixedUpdate, then
//   PhysicsWorld::FixedStep: sync, wheel rays and tyre forces, the Bullet step, pose
//   write-back, trigger and contact callbacks). layer_us is FixedStep alone, bullet_us the
//   Bullet step inside it (the whole stepSimulation call), overhead = (layer - bullet) /
//   bullet, all three from the plain steps; sync_us, wheels_us, writeback_us, contacts_us
//   (finding the trigger and contact events) and callbacks_us (sending them, the behaviours'
//   callbacks included) are the parts of the step (the layer's profile zones), timed in the
//   profiled steps between, whose FixedStep is profiled_layer_us.
// - bare: the same bodies, statics and trigger volumes copied into a Bullet world of its own,
//   with the race's collision filters. Its wheels use the same tyre model with the same tuning
//   (WheelCollider::SolveContact) and the same narrow ray (one search of the solid objects'
//   bounds per body, as the layer's, then one ray against each candidate); the belt and its push
//   volume push what they hold as the race's do (box queries after the step); poses are written
//   back into a list and touching pairs are gathered from the manifolds and compared with the last
//   step's. bare_us is its whole step, bare_bullet_us the Bullet step inside it.
// - bullet_ratio = ours' Bullet step / the bare one: near 1 when the scenes are alike; so are
//   the grounded fractions of the wheels (ours_grounded, bare_grounded).
// Every figure is the median over the iteration's steps; the races are re-prepared after
// kStepsPerRace steps, before the field thins out. Run with --benchmark_repetitions=5 for
// min, median and max.
#include <LinearMath/btQuickprof.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "app/RaceSim.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "messages/codec/MessageReader.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/belt/TriggerPush.h"
#include "race/context/RaceContext.h"

namespace {

using namespace runmat;
using Clock = std::chrono::steady_clock;

constexpr int kCars = 0;  // the configured line-up
constexpr float kStep = 0.02f;
constexpr int kStepsPerRace = 400;
constexpr int kStepsPerRun = 2000;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Adds up, through Bullet's profiling hooks, the time spent in the physics
// layer's step ("PhysicsWorld::FixedStep", the outermost zone) and in the
// parts of it one level in: the Bullet step (the whole stepSimulation call)
// and the layer's own parts. Deeper zones (Bullet's own, inside its step)
// are passed over. A timed zone costs two clock reads, which land in the
// zone around it; so in a plain step only the layer and the Bullet step are
// timed, and the parts are timed in the steps between.
struct ZoneTimer {
    enum Zone {
        kLayer,
        kBullet,
        kSync,
        kWheels,
        kWriteBack,
        kContacts,
        kCallbacks,
        kZoneCount,
        kNone = kZoneCount
    };
    static constexpr const char* kNames[kZoneCount] = {
        "PhysicsWorld::FixedStep",  "PhysicsWorld::BulletStep", "PhysicsWorld::Sync",
        "PhysicsWorld::Wheels",     "PhysicsWorld::WriteBack",  "ContactTracker::Track",
        "ContactTracker::Callbacks"};
    static constexpr int kTimedDepth = 2;
    static inline bool parts = true;
    static inline int depth = 0;
    static inline int timing[kTimedDepth] = {kNone, kNone};
    static inline Clock::time_point start[kTimedDepth];
    static inline double seconds[kZoneCount] = {};

    // The names are string literals: each caller passes the same pointer every time, so a
    // name is compared by its text once and by its address from then on.
    static constexpr int kSeenCapacity = 64;
    static inline const char* seen[kSeenCapacity] = {};
    static inline int seenZone[kSeenCapacity] = {};
    static inline int seenCount = 0;

    static int ZoneOf(const char* name) {
        for (int i = 0; i < seenCount; ++i)
            if (seen[i] == name) return seenZone[i];
        int zone = kNone;
        for (int z = 0; z < kZoneCount && zone == kNone; ++z)
            if (std::strcmp(name, kNames[z]) == 0) zone = z;
        if (seenCount < kSeenCapacity) {
            seen[seenCount] = name;
            seenZone[seenCount++] = zone;
        }
        return zone;
    }
    static void Enter(const char* name) {
        const int d = depth++;
        if (d >= kTimedDepth) return;
        int zone = ZoneOf(name);
        if (!parts && zone != kLayer && zone != kBullet) zone = kNone;
        timing[d] = zone;
        if (zone != kNone) start[d] = Clock::now();
    }
    static void Leave() {
        const int d = --depth;
        if (d >= kTimedDepth || timing[d] == kNone) return;
        seconds[timing[d]] += Since(start[d]);
        timing[d] = kNone;
    }
    static void Install() {
        btSetCustomEnterProfileZoneFunc(&Enter);
        btSetCustomLeaveProfileZoneFunc(&Leave);
    }
    static double Take(int zone) { return std::exchange(seconds[zone], 0.0); }
    static void TakeAll() {
        for (double& s : seconds)
            s = 0.0;
    }
};

// The shipped configuration: the "config" resource of the asset folder.
const GameConfig& BenchConfig() {
    static const GameConfig config = [] {
        auto bytes = eng::Resources().LoadBytes("config");
        if (!bytes) throw std::runtime_error("no \"config\" resource in the asset folder");
        GameConfig c;
        MessageReader::MergeFrom(c, std::span<const std::uint8_t>(*bytes));
        return c;
    }();
    return config;
}

int GroundedWheels(const std::vector<eng::WheelCollider*>& wheels) {
    return static_cast<int>(std::count_if(
        wheels.begin(), wheels.end(), [](const eng::WheelCollider* w) { return w->isGrounded(); }));
}

struct OurRace {
    std::unique_ptr<eng::World> world;

    void Prepare() {
        // The race context points into the world that goes; nothing may reach it meanwhile.
        RaceContext::Reset();
        world.reset();
        world = std::make_unique<eng::World>();
        RaceSim sim(BenchConfig());
        sim.Prepare(*world, 7, kCars);
        // Race start: release every car as the race state does.
        sim.Release(*world);
        world->RunFrames(60);
        world->SetFixedFrameTime(kStep);
        eng::PhysicsWorld::Of(*world);
    }
    eng::PhysicsWorld& physics() { return eng::PhysicsWorld::Of(*world); }
};

// The race's bodies, statics and trigger volumes in a Bullet world of its own.
struct BareRace {
    OurRace source;                    // the tuning of the copied wheels and volumes; never stepped
    const Runmat* liveBelt = nullptr;  // the belt speed, from the race stepped beside it
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;
    const btCollisionObject* beltSurface = nullptr;

    struct Wheel {
        btRigidBody* body;
        const eng::WheelCollider* tuning;
        btVector3 local;  // attach point in the body's frame
        int wheelsOnBody;
        float compression = 0.0f;
        float angularVelocity = 0.0f;
        bool grounded = false;
        const btCollisionObject* ground = nullptr;
        btVector3 centre{0, 0, 0};
    };
    std::vector<Wheel> wheels;
    enum class PushKind { Belt, Push };
    // A trigger volume pairs with nothing in the Bullet world (it would get
    // manifolds for nothing); a box query after the step finds what it holds.
    struct Volume {
        const btCollisionShape* shape;
        btTransform pose;
        btVector3 min, max;
        int mask;
        PushKind kind;
        const TriggerPush* push;
    };
    std::vector<Volume> volumes;
    std::vector<btCollisionObject*> candidates, inside;
    std::vector<btTransform> poses;  // the write-back
    std::vector<std::pair<const void*, const void*>> touching, lastTouching;
    int newContacts = 0;

    BareRace() = default;
    BareRace(const BareRace&) = delete;
    BareRace& operator=(const BareRace&) = delete;
    ~BareRace() { Reset(); }

    void Reset() {
        volumes.clear();
        wheels.clear();
        bodies.clear();
        if (world)
            for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
                world->removeCollisionObject(world->getCollisionObjectArray()[i]);
        objects.clear();
        shapes.clear();
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        config.reset();
    }

    void Prepare() {
        Reset();
        liveBelt = nullptr;
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                          solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        world->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        source.Prepare();
        CopyStatics();
        CopyBodies();
        poses.resize(bodies.size());
        solids.clear();
        touching.reserve(256);
        lastTouching.reserve(256);
        touching.clear();
        lastTouching.clear();
    }

    void CopyStatics() {
        auto& physics = source.physics();
        const Runmat* belt = RaceContext::runmat();
        for (eng::Collider* c : source.world->FindObjectsOfType<eng::Collider>()) {
            if (!c->ownObject()) continue;
            auto* box = dynamic_cast<btBoxShape*>(c->shape());
            if (!box) continue;
            shapes.push_back(std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin()));
            const btBroadphaseProxy* proxy = c->ownObject()->getBroadphaseHandle();
            if (c->isTrigger) {
                const bool isBelt =
                    belt && belt->trigger && &belt->trigger->gameObject() == &c->gameObject();
                const auto* push = c->gameObject().GetComponent<TriggerPush>();
                if (!isBelt && !push) continue;
                Volume v{shapes.back().get(),
                         c->ownObject()->getWorldTransform(),
                         btVector3(0, 0, 0),
                         btVector3(0, 0, 0),
                         static_cast<int>(physics.CollisionMaskOf(c->gameObject().layer())),
                         isBelt ? PushKind::Belt : PushKind::Push,
                         push};
                v.shape->getAabb(v.pose, v.min, v.max);
                volumes.push_back(v);
                continue;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(c->ownObject()->getWorldTransform());
            o->setCollisionFlags(c->ownObject()->getCollisionFlags());
            o->forceActivationState(c->ownObject()->getActivationState());
            o->setFriction(c->ownObject()->getFriction());
            o->setRestitution(c->ownObject()->getRestitution());
            world->addCollisionObject(o.get(), proxy->m_collisionFilterGroup,
                                      proxy->m_collisionFilterMask);
            if (belt && &c->gameObject() == &belt->gameObject()) beltSurface = o.get();
            objects.push_back(std::move(o));
        }
    }

    void CopyBodies() {
        auto& physics = source.physics();
        for (eng::Rigidbody* rb : physics.bodies()) {
            const auto* compound =
                static_cast<const btCompoundShape*>(rb->body()->getCollisionShape());
            auto copy = std::make_unique<btCompoundShape>(false);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
                shapes.push_back(std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin()));
                copy->addChildShape(compound->getChildTransform(i), shapes.back().get());
            }
            btVector3 inertia;
            copy->calculateLocalInertia(rb->mass(), inertia);
            btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, copy.get(), inertia);
            info.m_linearDamping = rb->body()->getLinearDamping();
            info.m_angularDamping = rb->body()->getAngularDamping();
            info.m_friction = rb->body()->getFriction();
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(rb->body()->getWorldTransform());
            body->setLinearVelocity(rb->body()->getLinearVelocity());
            body->setAngularVelocity(rb->body()->getAngularVelocity());
            body->setCollisionFlags(rb->body()->getCollisionFlags());
            body->setRestitution(rb->body()->getRestitution());
            const btBroadphaseProxy* proxy = rb->body()->getBroadphaseHandle();
            world->addRigidBody(body.get(), proxy->m_collisionFilterGroup,
                                proxy->m_collisionFilterMask);
            body->setGravity(rb->body()->getGravity());
            body->forceActivationState(rb->body()->getActivationState());
            for (eng::WheelCollider* w : physics.wheels()) {
                if (w->simulatedBody() != rb) continue;
                const btVector3 attach = eng::bt::ToBt(w->transform().TransformPoint(w->center));
                wheels.push_back({body.get(), w, rb->body()->getWorldTransform().invXform(attach),
                                  std::max(1, rb->wheelCount())});
            }
            bodies.push_back(body.get());
            shapes.push_back(std::move(copy));
            objects.push_back(std::move(body));
        }
    }

    // The nearest surface under a wheel among what lies around its body.
    bool WheelRay(const btVector3& from, const btVector3& to, float& fraction, btVector3& normal,
                  const btCollisionObject*& hitObject) {
        btCollisionWorld::ClosestRayResultCallback best(from, to);
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        btVector3 mn = from, mx = from;
        mn.setMin(to);
        mx.setMax(to);
        for (btCollisionObject* o : candidates) {
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (!TestAabbAgainstAabb2(mn, mx, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(),
                                            best);
        }
        if (!best.hasHit()) return false;
        fraction = best.m_closestHitFraction;
        normal = best.m_hitNormalWorld;
        hitObject = best.m_collisionObject;
        return true;
    }

    // What lies around a body, as the layer finds it: a walk of one flat list
    // of the solid objects' proxies (built once), not of the broadphase tree.
    std::vector<const btBroadphaseProxy*> solids;

    void FindCandidates(const btCollisionObject* self, const btVector3& min, const btVector3& max) {
        if (solids.empty()) {
            const btCollisionObjectArray& all = world->getCollisionObjectArray();
            for (int i = 0; i < all.size(); ++i)
                if (all[i]->getBroadphaseHandle() &&
                    !(all[i]->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                    solids.push_back(all[i]->getBroadphaseHandle());
        }
        candidates.clear();
        for (const btBroadphaseProxy* proxy : solids) {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != self && TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax))
                candidates.push_back(o);
        }
    }

    void SimulateWheels() {
        const btRigidBody* queried = nullptr;
        for (Wheel& w : wheels) {
            const eng::WheelCollider& t = *w.tuning;
            const btTransform& pose = w.body->getWorldTransform();
            const btVector3 up = pose.getBasis().getColumn(1);
            const btVector3 from = pose * w.local;
            const float reach = t.suspensionDistance + t.radius;
            const btVector3 to = from - up * reach;
            if (queried != w.body) {
                queried = w.body;
                const btBroadphaseProxy* proxy = w.body->getBroadphaseHandle();
                const btVector3 margin(reach, reach, reach);
                FindCandidates(w.body, proxy->m_aabbMin - margin, proxy->m_aabbMax + margin);
            }
            float fraction = 1.0f;
            btVector3 normal;
            w.grounded = WheelRay(from, to, fraction, normal, w.ground);
            if (!w.grounded) {
                w.compression = 0.0f;
                w.centre = from - up * t.suspensionDistance;
                continue;
            }
            const float distance = fraction * reach;
            const float x = reach - distance;
            eng::WheelContact contact;
            contact.sprungMass = 1.0f / w.body->getInvMass() / static_cast<float>(w.wheelsOnBody);
            contact.gravity = 9.81f;
            contact.compression = x;
            contact.compressionSpeed = (x - w.compression) / kStep;
            w.compression = x;
            const btVector3 point = from - up * distance;
            w.centre = from - up * (distance - t.radius);
            contact.normal = eng::bt::FromBt(normal);
            contact.heading = eng::bt::FromBt(pose.getBasis().getColumn(2));
            contact.fallbackForward = contact.heading;
            contact.fallbackRight = eng::bt::FromBt(pose.getBasis().getColumn(0));
            const btVector3 rel = point - w.body->getCenterOfMassPosition();
            contact.pointVelocity = eng::bt::FromBt(w.body->getVelocityInLocalPoint(rel));
            contact.dt = kStep;
            const eng::WheelForces f = t.SolveContact(contact, w.angularVelocity);
            const btVector3 total = up * f.load + eng::bt::ToBt(f.forward * f.forwardForce +
                                                                f.sideways * f.sidewaysForce);
            w.body->activate();
            w.body->applyForce(total, rel);
        }
    }

    static void Push(btRigidBody& body, eng::Vec3 v, eng::ForceMode mode) {
        const btVector3 f = eng::bt::ToBt(v);
        const btScalar m = 1.0f / body.getInvMass();
        body.activate();
        switch (mode) {
            case eng::ForceMode::Force:
                body.applyCentralForce(f);
                break;
            case eng::ForceMode::Acceleration:
                body.applyCentralForce(f * m);
                break;
            case eng::ForceMode::Impulse:
                body.applyCentralImpulse(f);
                break;
            case eng::ForceMode::VelocityChange:
                body.applyCentralImpulse(f * m);
                break;
        }
    }

    // Each part of a body inside a volume (a box of it, a wheel) takes one
    // push, as each collider in the race's trigger gets its stay callback.
    struct Bodies : btBroadphaseAabbCallback {
        int mask;
        std::vector<btCollisionObject*>* found;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if ((proxy->m_collisionFilterGroup & mask) && btRigidBody::upcast(o))
                found->push_back(o);
            return true;
        }
    };

    void PushVolumes(float multiplier) {
        for (const Volume& v : volumes) {
            inside.clear();
            Bodies query;
            query.mask = v.mask;
            query.found = &inside;
            broadphase->aabbTest(v.min, v.max, query);
            for (btCollisionObject* o : inside) {
                auto* body = btRigidBody::upcast(o);
                const auto* compound =
                    static_cast<const btCompoundShape*>(body->getCollisionShape());
                int parts = 0;
                for (int c = 0; c < compound->getNumChildShapes(); ++c) {
                    btVector3 mn, mx;
                    compound->getChildShape(c)->getAabb(
                        body->getWorldTransform() * compound->getChildTransform(c), mn, mx);
                    parts += TestAabbAgainstAabb2(mn, mx, v.min, v.max) ? 1 : 0;
                }
                for (const Wheel& w : wheels) {
                    if (w.body != body) continue;
                    const btVector3 r(w.tuning->radius, w.tuning->radius, w.tuning->radius);
                    parts += TestAabbAgainstAabb2(w.centre - r, w.centre + r, v.min, v.max) ? 1 : 0;
                }
                for (int p = 0; p < parts; ++p) {
                    if (v.kind == PushKind::Belt)
                        Push(*body, liveBelt->force * multiplier * kStep, liveBelt->forceMode);
                    else
                        Push(*body, v.push->pushForce * v.push->multiplier * kStep,
                             eng::ForceMode::VelocityChange);
                }
            }
        }
    }

    // The belt pushes the bodies standing on it (the race keeps that list from its wheels).
    void PushBelt(float multiplier) {
        const btRigidBody* pushed = nullptr;
        for (const Wheel& w : wheels) {
            if (!w.grounded || w.ground != beltSurface || w.body == pushed) continue;
            pushed = w.body;
            Push(*w.body, liveBelt->force * multiplier * kStep, liveBelt->forceMode);
        }
    }

    void WriteBack() {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            poses[i] = bodies[i]->getWorldTransform();
    }

    void GatherContacts() {
        touching.swap(lastTouching);
        touching.clear();
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            bool touches = false;
            for (int p = 0; p < m->getNumContacts(); ++p)
                touches = touches || m->getContactPoint(p).getDistance() <= 0.01f;
            if (!touches) continue;
            const void* a = m->getBody0();
            const void* b = m->getBody1();
            touching.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        newContacts = 0;
        for (const auto& pair : touching)
            newContacts +=
                std::binary_search(lastTouching.begin(), lastTouching.end(), pair) ? 0 : 1;
    }

    void Step() {
        const float multiplier = liveBelt ? liveBelt->forceMultiplier : 0.0f;
        if (liveBelt) PushBelt(multiplier);
        SimulateWheels();
        {
            CProfileSample zone("PhysicsWorld::BulletStep");
            world->stepSimulation(kStep, 0, kStep);
        }
        WriteBack();
        if (liveBelt) PushVolumes(multiplier);
        GatherContacts();
    }

    int grounded() const {
        return static_cast<int>(
            std::count_if(wheels.begin(), wheels.end(), [](const Wheel& w) { return w.grounded; }));
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    ZoneTimer::Install();
    OurRace ours;
    BareRace bare;
    std::vector<double> layer, bullet, frame, bareStep, bareBullet;
    std::vector<double> parts[ZoneTimer::kZoneCount];
    double oursManifolds = 0.0, bareManifolds = 0.0;
    double oursGrounded = 0.0, bareGrounded = 0.0, wheelSteps = 0.0, bareWheelSteps = 0.0;
    int steps = kStepsPerRace;
    for (auto _ : state) {
        if (steps == kStepsPerRace) {
            state.PauseTiming();
            bare.Prepare();
            // Ours last: the race context is the stepped race's, and so is the live belt.
            ours.Prepare();
            bare.liveBelt = RaceContext::runmat();
            steps = 0;
            state.ResumeTiming();
        }
        ++steps;
        // Plain and profiled steps alternate; the layer and Bullet figures are the plain ones'.
        const bool plain = steps % 2 == 0;
        ZoneTimer::parts = !plain;
        ZoneTimer::TakeAll();
        const Clock::time_point start = Clock::now();
        ours.world->Step(kStep);
        frame.push_back(Since(start));
        if (plain) {
            layer.push_back(ZoneTimer::Take(ZoneTimer::kLayer));
            bullet.push_back(ZoneTimer::Take(ZoneTimer::kBullet));
        } else {
            for (int z = 0; z < ZoneTimer::kZoneCount; ++z)
                parts[z].push_back(ZoneTimer::Take(z));
        }
        const auto& wheels = ours.physics().wheels();
        oursGrounded += GroundedWheels(wheels);
        oursManifolds += ours.physics().bullet().getDispatcher()->getNumManifolds();
        wheelSteps += static_cast<double>(wheels.size());

        const Clock::time_point bareStart = Clock::now();
        bare.Step();
        bareStep.push_back(Since(bareStart));
        bareBullet.push_back(ZoneTimer::Take(ZoneTimer::kBullet));
        bareGrounded += bare.grounded();
        bareManifolds += bare.dispatcher->getNumManifolds();
        bareWheelSteps += static_cast<double>(bare.wheels.size());
    }
    const double layerUs = Median(layer) * 1e6, bulletUs = Median(bullet) * 1e6;
    const double bareUs = Median(bareStep) * 1e6, bareBulletUs = Median(bareBullet) * 1e6;
    state.counters["layer_us"] = layerUs;
    state.counters["bullet_us"] = bulletUs;
    state.counters["overhead"] = (layerUs - bulletUs) / bulletUs;
    state.counters["frame_us"] = Median(frame) * 1e6;
    state.counters["profiled_layer_us"] = Median(parts[ZoneTimer::kLayer]) * 1e6;
    state.counters["sync_us"] = Median(parts[ZoneTimer::kSync]) * 1e6;
    state.counters["wheels_us"] = Median(parts[ZoneTimer::kWheels]) * 1e6;
    state.counters["writeback_us"] = Median(parts[ZoneTimer::kWriteBack]) * 1e6;
    state.counters["contacts_us"] = Median(parts[ZoneTimer::kContacts]) * 1e6;
    state.counters["callbacks_us"] = Median(parts[ZoneTimer::kCallbacks]) * 1e6;
    state.counters["bare_us"] = bareUs;
    state.counters["bare_bullet_us"] = bareBulletUs;
    state.counters["bullet_ratio"] = bulletUs / bareBulletUs;
    state.counters["layer_vs_bare"] = layerUs / bareUs;
    state.counters["ours_grounded"] = oursGrounded / wheelSteps;
    state.counters["bare_grounded"] = bareGrounded / bareWheelSteps;
    const auto stepped = static_cast<double>(frame.size());
    state.counters["wheels"] = wheelSteps / stepped;
    state.counters["ours_manifolds"] = oursManifolds / stepped;
    state.counters["bare_manifolds"] = bareManifolds / stepped;
}
BENCHMARK(BM_PhysicsStep)
    ->Iterations(kStepsPerRun)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

}  // namespace

BENCHMARK_MAIN();
