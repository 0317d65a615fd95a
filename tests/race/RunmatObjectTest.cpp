#include "race/objects/RunmatObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Euler.h"
#include "race/RaceFixture.h"
#include "race/objects/Car.h"
#include "race/objects/ColliderEvents.h"

namespace runmat {
namespace {

class RunmatObjectTest : public racetest::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        object = Racer<RunmatObject>("Crate", {0, 0, 0});
        eng::SceneObject* other = world.CreateObject("Other");
        other->transform().SetPosition({1, 2, 3});
        eng::World::BuildScope scope(world);
        otherCollider = other->AddComponent<eng::BoxCollider>();
        world.Step(kFrame);
    }
    // A collision of the object with the other one, as the physics would report it.
    void Collide() {
        eng::Collision collision;
        collision.collider = otherCollider;
        object->GetComponent<ColliderEvents>()->CollisionEnterEvent.Raise(collision);
    }

    RunmatObject* object = nullptr;
    eng::BoxCollider* otherCollider = nullptr;
};

TEST_F(RunmatObjectTest, AHitSoundNeedsAQuietIntervalAndTheFirstCollisionOffTheBeltCrashes) {
    Collide();
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_TRUE(audio.played[0].atPoint);
    EXPECT_EQ(audio.played[0].position, eng::Vec3(1, 2, 3)) << "where the other object is";
    EXPECT_FLOAT_EQ(audio.played[0].volume, 1.0f);
    Run(0.1);
    Collide();  // 0.1 s after the last collision: quiet
    Run(0.25);
    Collide();  // 0.25 s after the last, which made no sound: heard
    EXPECT_EQ(audio.Names(), (std::vector<std::string>{"Hit", "Hit"}));

    object->transform().SetPosition({0, 0, 50});
    Collide();  // off the belt at once: the crash, quiet interval or not
    Collide();  // the crash plays once; then the hit rule again
    Run(0.25);
    Collide();
    EXPECT_EQ(audio.Names(), (std::vector<std::string>{"Hit", "Hit", "Crash", "Hit"}));
    EXPECT_TRUE(object->hasPlayedCrashSound);
}

TEST_F(RunmatObjectTest, WithSoundOffACollisionDoesNothingAtAll) {
    audio.soundOn = false;
    object->transform().SetPosition({0, 0, 50});
    Collide();
    EXPECT_TRUE(audio.played.empty());
    EXPECT_FALSE(object->hasPlayedCrashSound);
    audio.soundOn = true;
    object->transform().SetPosition({0, 0, 0});
    Collide();  // no quiet interval was started while sound was off
    EXPECT_EQ(audio.Names(), (std::vector<std::string>{"Hit"}));
}

TEST_F(RunmatObjectTest, RandomPushesComeMoreOftenAsTheBeltSpeedsUp) {
    auto settings = std::make_shared<RunmatSettings>();
    settings->speedIncreaseCurve = eng::Curve::Linear(0, 0, 1, 2);
    belt->InitWithSettings(settings);
    object->randomExtraForces = {RandomForce{{0, 0, 4}, {0, 0, 0}}};
    object->randomForceChangeRange = {0.0f, 1.0f};
    belt->forceMultiplier = 0.0f;  // speed ratio 0: chance 0
    object->StartRandomForces();
    Run(10.0);
    EXPECT_FLOAT_EQ(object->rigidBody->velocity().z, 0.0f);

    belt->forceMultiplier = 2.0f;  // speed ratio 1: a push whenever the second draw passes
    Run(10.0);
    const float pushes = object->rigidBody->velocity().z / 4.0f;
    EXPECT_GE(pushes, 2.0f);
    EXPECT_LE(pushes, 10.0f) << "one draw every 0.8 to 1.2 seconds";
    EXPECT_NEAR(pushes, std::round(pushes), 1e-3f) << "whole impulses of the force";

    object->StopRandomForces();
    const float stopped = object->rigidBody->velocity().z;
    Run(5.0);
    EXPECT_FLOAT_EQ(object->rigidBody->velocity().z, stopped);
    EXPECT_FALSE(object->useOffCenterForce);
}

TEST_F(RunmatObjectTest, TurnedPastItsThresholdOnTheBeltItIsPushedBack) {
    const auto yaw = [](float degrees) { return eng::Euler::FromEuler({0, degrees, 0}); };
    struct Case {
        const char* name;
        RunmatObject* racer;
        bool pushed;
    };
    const Case cases[] = {
        {"object at 30 degrees", Racer<RunmatObject>("A", {-4, 0, -6}, yaw(30)), false},
        {"object at 50 degrees", Racer<RunmatObject>("B", {-4, 0, 6}, yaw(50)), true},
        {"object off the belt", Racer<RunmatObject>("C", {-4, 0, 40}, yaw(50)), false},
        {"car at 10 degrees", Racer<Car>("D", {4, 0, -6}, yaw(10)), false},
        {"car at 20 degrees", Racer<Car>("E", {4, 0, 6}, yaw(20)), true},
    };
    world.Step(kFrame);
    for (const Case& c : cases) {
        c.racer->StartRandomForces();
        EXPECT_TRUE(c.racer->useOffCenterForce) << c.name;
    }
    world.Step(0.02);
    for (const Case& c : cases) {
        const float expected = c.pushed ? -50.0f * 0.02f : 0.0f;
        EXPECT_NEAR(c.racer->rigidBody->velocity().z, expected, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace runmat
