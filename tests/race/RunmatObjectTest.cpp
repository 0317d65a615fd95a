/*
 * Checks the sounds and forces of an object riding the belt. Collisions are raised by hand through
 * the object's ColliderEvents, and the recording audio shows which clip was asked for, where and
 * how loud. The force tests start the random routine, step the world and read the velocity, which
 * works because the bodies have no gravity. Whether an object is on the belt follows from its
 * position against the belt's bounds.
 */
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
    void Collide(float speed = RunmatObject::kFullHitSpeed) {
        eng::Collision collision;
        collision.collider = otherCollider;
        collision.point = {0.5f, 1.0f, 1.5f};
        collision.relativeVelocity = {0.0f, -speed, 0.0f};
        object->GetComponent<ColliderEvents>()->CollisionEnterEvent.Raise(collision);
    }

    RunmatObject* object = nullptr;
    eng::BoxCollider* otherCollider = nullptr;
};

TEST_F(RunmatObjectTest, AHitSoundNeedsAQuietIntervalAndTheFirstCollisionOffTheBeltCrashes) {
    Collide();
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_TRUE(audio.played[0].atPoint);
    EXPECT_EQ(audio.played[0].position, eng::Vec3(0.5f, 1.0f, 1.5f)) << "where they touch";
    EXPECT_FLOAT_EQ(audio.played[0].volume, 1.0f);
    Run(0.1);
    Collide();  // 0.1 s after the last collision: quiet
    Run(0.25);
    Collide();  // 0.25 s after the last, which made no sound: heard
    EXPECT_EQ(audio.Names(), (std::vector<std::string>{"Hit", "Hit"}));

    // Moving the object to z = 50 puts it beyond the belt's end at 10, which turns the next
    // collision into a crash.
    object->transform().SetPosition({0, 0, 50});
    Collide();  // off the belt at once: the crash, quiet interval or not
    Collide();  // the crash plays once; then the hit rule again
    Run(0.25);
    Collide();
    EXPECT_EQ(audio.Names(), (std::vector<std::string>{"Hit", "Hit", "Crash", "Hit"}));
    EXPECT_TRUE(object->hasPlayedCrashSound);
}

TEST_F(RunmatObjectTest, AHitSoundsAsLoudAsItIsHardAndTheCrashNeverSoft) {
    struct Case {
        float speed;
        bool offTheBelt;
        float level;
    };
    const float full = RunmatObject::kFullHitSpeed;
    // A hit's volume is speed divided by kFullHitSpeed, limited to 1: a quarter of the speed gives
    // 0.25 and three times the speed still gives 1. A crash uses the same scale but does not go
    // below kMinCrashLevel.
    const Case cases[] = {{0.0f, false, 0.0f},
                          {full / 4, false, 0.25f},
                          {full, false, 1.0f},
                          {full * 3, false, 1.0f},
                          {0.0f, true, RunmatObject::kMinCrashLevel},
                          {full * 0.9f, true, 0.9f}};
    for (const Case& c : cases) {
        // No time passes between cases, so the state left by the last one is undone: the crash may
        // play again, and the last hit sound is moved far enough back for the quiet interval to be
        // over.
        object->hasPlayedCrashSound = false;
        object->lastHitSoundTime = -1000.0f;
        object->transform().SetPosition({0, 0, c.offTheBelt ? 50.0f : 0.0f});
        audio.played.clear();
        Collide(c.speed);
        ASSERT_EQ(audio.played.size(), 1u) << c.speed;
        EXPECT_EQ(audio.played[0].clip, c.offTheBelt ? "Crash" : "Hit") << c.speed;
        EXPECT_FLOAT_EQ(audio.played[0].volume, c.level) << c.speed;
    }
}

TEST_F(RunmatObjectTest, LeavingTheBeltSoundsTheFallWhereTheObjectIs) {
    RaceContext::sounds().fallSound = racetest::MakeClip("Fall");
    object->transform().SetPosition({0, -1, 40});
    // The object is not moving, so the fall sounds at the lowest level; the second call below must
    // stay silent.
    object->ObjectRemoved();
    ASSERT_EQ(audio.Names(), (std::vector<std::string>{"Fall"}));
    EXPECT_EQ(audio.played[0].position, eng::Vec3(0, -1, 40));
    EXPECT_TRUE(audio.played[0].atPoint);
    EXPECT_FLOAT_EQ(audio.played[0].volume, RunmatObject::kMinCrashLevel) << "standing still";
    object->ObjectRemoved();  // its next collider across the end
    EXPECT_EQ(audio.played.size(), 1u) << "it tips over once";
    RaceContext::sounds().fallSound = nullptr;
}

TEST_F(RunmatObjectTest, WithSoundOffACollisionDoesNothingAtAll) {
    audio.soundOn = false;
    RaceContext::sounds().fallSound = racetest::MakeClip("Fall");
    object->ObjectRemoved();
    // The flags must stay clear while sound is off, or a fall or crash after sound returns would
    // count as already played.
    EXPECT_FALSE(object->hasPlayedFallSound);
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
    // The curve rises from 0 to 2, so a forceMultiplier of 2 is its top and gives a speed ratio of
    // 1.
    settings->speedIncreaseCurve = eng::Curve::Linear(0, 0, 1, 2);
    belt->InitWithSettings(settings);
    object->randomExtraForces = {RandomForce{{0, 0, 4}, {0, 0, 0}}};
    // The chance of a push goes from 0 to 1 with the speed ratio, so the first run must leave the
    // object at rest.
    object->randomForceChangeRange = {0.0f, 1.0f};
    belt->forceMultiplier = 0.0f;  // speed ratio 0: chance 0
    object->StartRandomForces();
    Run(10.0);
    EXPECT_FLOAT_EQ(object->rigidBody->velocity().z, 0.0f);

    belt->forceMultiplier = 2.0f;  // speed ratio 1: a push whenever the second draw passes
    Run(10.0);
    // Each push adds 4 to the speed and nothing slows the body, so dividing by 4 counts the
    // pushes. The object is not turned, which keeps the off-centre force out of the sum.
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
    // The angles lie on either side of each threshold: between 30 and 50 degrees for a plain
    // object, between 10 and 20 for a car. The racers stand well apart so that no contact disturbs
    // their velocity.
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
        // One step of 0.02 s at 50 units of speed per second along negative z gives -1, whatever
        // way the racer is turned.
        const float expected = c.pushed ? -50.0f * 0.02f : 0.0f;
        EXPECT_NEAR(c.racer->rigidBody->velocity().z, expected, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace runmat
