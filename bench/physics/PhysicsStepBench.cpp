// One fixed step of the 12-car race: through our physics layer (PhysicsWorld::FixedStep: sync,
// wheel rays and tyre forces, the Bullet step, pose write-back, trigger and contact callbacks),
// through the whole World (plus every behaviour of the race), and a bare Bullet world holding
// the same bodies stepped directly with the same 48 wheel ray casts and simple wheel forces.
// The ratio our-step / bare-step is the layer's overhead.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "app/RaceSim.h"
#include "content/CarTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace runmat;

constexpr int kCars = 12;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRace = 400;  // re-prepared after this many, before the field thins out

Range R(float a, float b) {
    Range r;
    r.min = a;
    r.max = b;
    return r;
}

// The shipped car tuning (assets/config.json), without reading the file.
const GameConfig& BenchConfig() {
    static const GameConfig config = [] {
        GameConfig c;
        CarConfig car;
        car.timeBetweenSpeedIncreases = R(2, 7);
        car.timeToIncreaseSpeed = R(1, 2);
        car.speedIncreaseRange = R(0.02f, 0.25f);
        car.tempSpeedboostForce = 1.5f;
        car.tempSpeedboostDuration = 1.5f;
        car.randomCarStartYRotation = R(-12, 12);
        car.randomSteer = R(0.6f, 0.15f);
        car.startSpeed = R(50, 130);
        car.speedIncreaseDelay = 3;
        RootConfig root;
        root.carConfig = car;
        c.root = root;
        for (const std::string& name : content::CarTemplateNames()) {
            ConfigCarPreset p;
            p.id = name;
            p.templatePath = name;
            p.grip = 1.2f;
            p.control = 0.5f;
            p.stability = 0.5f;
            c.carPresets.Set(name, p);
        }
        return c;
    }();
    return config;
}

struct OurRace {
    std::unique_ptr<eng::World> world;
    void Prepare() {
        world = std::make_unique<eng::World>();
        RaceSim sim(BenchConfig());
        sim.Prepare(*world, 7, kCars);
        // Race start: release every car as the race state does.
        sim.Release(*world);
        world->RunFrames(60);
    }
};

void BM_OurPhysicsStep(benchmark::State& state) {
    OurRace race;
    race.Prepare();
    int steps = 0;
    for (auto _ : state) {
        eng::PhysicsWorld::Of(*race.world).FixedStep(kStep);
        if (++steps == kStepsPerRace) {
            state.PauseTiming();
            race.Prepare();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OurPhysicsStep);

void BM_OurWorldStep(benchmark::State& state) {
    OurRace race;
    race.Prepare();
    race.world->SetFixedFrameTime(kStep);
    int steps = 0;
    for (auto _ : state) {
        race.world->Step(kStep);
        if (++steps == kStepsPerRace) {
            state.PauseTiming();
            race.Prepare();
            race.world->SetFixedFrameTime(kStep);
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OurWorldStep);

// The same bodies in a bare Bullet world, copied from a prepared race with
// the collision filters they have there (the belt's bounds box collides
// with nothing).
struct BareRace {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    struct Wheel {
        btRigidBody* body;
        btVector3 local;  // attach point in the body's frame
        float reach;
        float rest;
    };
    std::vector<Wheel> wheels;

    void Prepare() {
        wheels.clear();
        objects.clear();
        shapes.clear();
        world.reset();
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                          solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        OurRace ours;
        ours.Prepare();
        auto& physics = eng::PhysicsWorld::Of(*ours.world);
        for (eng::Collider* c : ours.world->FindObjectsOfType<eng::Collider>()) {
            if (!c->ownObject() || c->isTrigger) continue;
            auto* box = dynamic_cast<btBoxShape*>(c->shape());
            if (!box) continue;
            shapes.push_back(std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin()));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(c->ownObject()->getWorldTransform());
            const btBroadphaseProxy* proxy = c->ownObject()->getBroadphaseHandle();
            world->addCollisionObject(o.get(), proxy->m_collisionFilterGroup,
                                      proxy->m_collisionFilterMask);
            objects.push_back(std::move(o));
        }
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
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(rb->body()->getWorldTransform());
            body->setLinearVelocity(rb->body()->getLinearVelocity());
            body->setAngularVelocity(rb->body()->getAngularVelocity());
            const btBroadphaseProxy* proxy = rb->body()->getBroadphaseHandle();
            world->addRigidBody(body.get(), proxy->m_collisionFilterGroup,
                                proxy->m_collisionFilterMask);
            for (eng::WheelCollider* w : physics.wheels()) {
                if (w->simulatedBody() != rb) continue;
                const btVector3 attach = eng::bt::ToBt(w->transform().position());
                wheels.push_back({body.get(), rb->body()->getWorldTransform().invXform(attach),
                                  w->suspensionDistance + w->radius,
                                  w->suspensionDistance * 0.5f + w->radius});
            }
            shapes.push_back(std::move(copy));
            objects.push_back(std::move(body));
        }
    }

    void Step() {
        for (const Wheel& w : wheels) {
            const btTransform& t = w.body->getWorldTransform();
            const btVector3 from = t * w.local;
            const btVector3 down = -t.getBasis().getColumn(1);
            const btVector3 to = from + down * w.reach;
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world->rayTest(from, to, hit);
            if (!hit.hasHit() || hit.m_collisionObject == w.body) continue;
            const float x = w.reach * (1.0f - hit.m_closestHitFraction);
            const btScalar mass = 1.0f / w.body->getInvMass();
            const btVector3 rel = hit.m_hitPointWorld - w.body->getCenterOfMassPosition();
            const btVector3 v = w.body->getVelocityInLocalPoint(rel);
            const float load =
                std::max(0.0f, mass * 9.81f / 4 + mass * 40 * (x - (w.reach - w.rest)) -
                                   mass * 4 * v.dot(down));
            const btVector3 friction = -(v - down * v.dot(down)) * (mass * 0.25f / kStep);
            const btVector3 grip =
                friction.length() > load ? friction.normalized() * load : friction;
            w.body->applyForce(-down * load + grip, rel);
        }
        world->stepSimulation(kStep, 0, kStep);
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    BareRace race;
    race.Prepare();
    int steps = 0;
    for (auto _ : state) {
        race.Step();
        if (++steps == kStepsPerRace) {
            state.PauseTiming();
            race.Prepare();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BareBulletStep);

}  // namespace

BENCHMARK_MAIN();
