/*
 * Checks the particle bursts shown when an object falls off the end of the belt. Raising the
 * trigger's enter event with an object's collider makes FallBurst take the next pooled effect,
 * place it on the edge and emit. The tests cover repeated entries by one object, the order of the
 * pool and independence from the shared random numbers.
 */
#include "race/effects/FallBurst.h"

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "race/RaceFixture.h"
#include "race/belt/TriggerEvents.h"
#include "race/objects/RunmatObject.h"

namespace runmat {
namespace {

// Two pooled effects of one particle system each, along an edge at z = -10.
class FallBurstTest : public racetest::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The car is outside the half width of 4 and past the edge at z = -10, so a burst at (4,
        // 0.5, -10) shows that x is clamped while y and z come from the edge.
        car = Racer<RunmatObject>("Car", {9, 0, -11});
        eng::SceneObject* end = world.CreateObject("End");
        eng::SceneObject* holder = world.CreateObject("Bursts");
        BuildEffects(*end, *holder);
        world.Step(kFrame);
    }
    void BuildEffects(eng::SceneObject& end, eng::SceneObject& holder) {
        eng::World::BuildScope scope(world);
        trigger = end.AddComponent<TriggerEvents>();
        bursts = holder.AddComponent<FallBurst>();
        bursts->trigger = trigger;
        bursts->edgeY = 0.5f;
        bursts->edgeZ = -10.0f;
        bursts->halfWidth = 4.0f;
        for (int i = 0; i < 2; ++i) {
            eng::SceneObject* effect = world.CreateObject("Effect", &holder.transform());
            auto* ps = effect->AddComponent<eng::ParticleSystem>();
            ps->playOnAwake = false;
            ps->useAutoRandomSeed = false;
            ps->randomSeed = 7;
            // A point shape and zero start speed keep the particles where they are emitted, so
            // their positions can be compared exactly.
            ps->shape = eng::ParticleSystemShapeType::Point;
            ps->startSpeed = 0.0f;
            ps->startLifetime = 1.0f;
            ps->maxParticles = 5;
            systems.push_back(ps);
            bursts->pool.push_back({effect, {{ps, 5}}});
        }
    }
    // The collider is dereferenced here, so a test assigns mainCollider before calling this.
    void Enter(RunmatObject& object) { trigger->TriggerEnterEvent.Raise(*object.mainCollider); }

    RunmatObject* car = nullptr;
    TriggerEvents* trigger = nullptr;
    FallBurst* bursts = nullptr;
    std::vector<eng::ParticleSystem*> systems;
};

TEST_F(FallBurstTest, AnObjectGoingOverBurstsOnceAtTheEdgeAcrossFromIt) {
    car->mainCollider = car->GetComponent<eng::Collider>();
    Enter(*car);
    Enter(*car);  // its other colliders, the floor below: the same fall
    EXPECT_EQ(bursts->burstCount(), 1);
    ASSERT_EQ(systems[0]->particleCount(), 5);
    EXPECT_EQ(systems[1]->particleCount(), 0);
    for (const eng::Particle& p : systems[0]->particles())
        EXPECT_EQ(systems[0]->WorldPosition(p), eng::Vec3(4, 0.5f, -10)) << "clamped to the belt";

    // Once rearmSeconds have passed, the same object counts as a new fall.
    Run(bursts->rearmSeconds + 0.1);
    Enter(*car);  // the same car in a later race
    EXPECT_EQ(bursts->burstCount(), 2);
    EXPECT_EQ(systems[1]->particleCount(), 5) << "the next effect of the pool";
}

TEST_F(FallBurstTest, ABurstLeavesTheRacesRandomNumbersAlone) {
    car->mainCollider = car->GetComponent<eng::Collider>();
    eng::Random::InitState(11);
    const float untouched = eng::Random::Value();
    // Seeding again replays the same sequence. If the burst drew even one number from the shared
    // generator, the next value would no longer match the one taken before it.
    eng::Random::InitState(11);
    Enter(*car);
    Run(0.5);
    ASSERT_EQ(bursts->burstCount(), 1);
    EXPECT_EQ(eng::Random::Value(), untouched);
}

}  // namespace
}  // namespace runmat
