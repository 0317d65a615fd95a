/*
 * Checks how a car turns config ranges and a preset into torque, grip, steering, boosts and
 * gradual speed-ups, and how two moving props reset or rotate. The first fixture builds a bare car
 * with one wheel and its own config, so wheel values can be read directly. The second places cars
 * without wheels in the shared race fixture and reads body velocity, steering and recorded sounds.
 * Tests set public fields, call a method such as InitRace, step the world by hand and compare.
 */
#include "race/objects/Car.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "messages/config/GameConfig.h"
#include "race/RaceFixture.h"
#include "race/belt/TriggerEvents.h"
#include "race/context/RaceContext.h"
#include "race/objects/Move.h"
#include "race/objects/RotatorConstantInterval.h"

namespace runmat {
namespace {

class CarTest : public ::testing::Test {
  protected:
    eng::World world;
    GameConfig config;
    Car* car = nullptr;
    eng::WheelCollider* wheel = nullptr;

    void SetUp() override {
        RootConfig root;
        CarConfig c;
        // Equal ends leave a draw from these ranges one possible result, so the speed-up test can
        // state exact numbers. The steer and start speed ranges keep distinct ends because a
        // preset interpolates between them.
        c.timeBetweenSpeedIncreases = Range{};
        c.timeBetweenSpeedIncreases->min = c.timeBetweenSpeedIncreases->max = 0.5f;
        c.timeToIncreaseSpeed = Range{};
        c.timeToIncreaseSpeed->min = c.timeToIncreaseSpeed->max = 1.0f;
        c.speedIncreaseRange = Range{};
        c.speedIncreaseRange->min = c.speedIncreaseRange->max = 0.1f;
        c.randomSteer = Range{};
        c.randomSteer->min = 0.2f;
        c.randomSteer->max = 0.6f;
        c.startSpeed = Range{};
        c.startSpeed->min = 50.0f;
        c.startSpeed->max = 150.0f;
        c.speedIncreaseDelay = 100.0f;
        root.carConfig = c;
        config.root = root;
        // The context gets the address of the fixture's own config, so a test can still edit
        // config after SetUp, and TearDown has to reset the context before the fixture is
        // destroyed.
        RaceContext::SetConfig(&config);
        eng::SceneObject* o = world.CreateObject("Car");
        eng::World::BuildScope scope(world);
        auto* rb = o->AddComponent<eng::Rigidbody>();
        o->AddComponent<eng::BoxCollider>();
        car = o->AddComponent<Car>();
        car->rigidBody = rb;
        wheel = world.CreateObject("Wheel", &o->transform())->AddComponent<eng::WheelCollider>();
        car->wheels.push_back(wheel);
    }
    void TearDown() override { RaceContext::Reset(); }
};

TEST_F(CarTest, PresetDataInterpolatesTheConfigAndScalesGripEachTime) {
    ConfigCarPreset preset;
    preset.stability = 0.5f;
    preset.control = 0.25f;
    preset.grip = 1.5f;
    car->InitPresetData(preset);
    // Stability 0.5 picks 0.4 from the steer range 0.2 to 0.6, and control 0.25 picks 50 + 0.25 *
    // 100 = 75 from the start speed range.
    EXPECT_FLOAT_EQ(car->chanceToChangeAngle, 0.4f);
    EXPECT_FLOAT_EQ(car->wheelMoveForce, 75.0f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumValue, 1.5f);
    // Grip multiplies the friction the wheel already has, so applying a preset twice compounds it:
    // 1.5, then 1.5 * 1.5 = 2.25. The slip grows from 0.4 by the same factor.
    car->InitPresetData(preset);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumValue, 2.25f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumSlip, 0.4f * 2.25f);
}

TEST_F(CarTest, FixedStepDrivesTheWheelsOnlyWhileItMayMove) {
    // A default preset lands on the lower end of the start speed range, which is where the torque
    // of 50 comes from.
    ConfigCarPreset preset;
    car->InitPresetData(preset);
    car->steerAngle = 7.0f;
    world.Step(0.02);
    EXPECT_FLOAT_EQ(wheel->motorTorque, 50.0f);
    EXPECT_FLOAT_EQ(wheel->steerAngle, 7.0f);
    // Removal writes the tiny torque at once, without waiting for a step. The step that follows
    // must not overwrite it with the drive force again.
    car->ObjectRemoved();
    EXPECT_FLOAT_EQ(wheel->motorTorque, 0.0001f);
    EXPECT_FALSE(car->canMove);
    EXPECT_FALSE(car->showNameInUI);
    world.Step(0.02);
    EXPECT_FLOAT_EQ(wheel->motorTorque, 0.0001f);
}

TEST_F(CarTest, AFallenCarBrakesOnlyOnceBelowTheBeltAndANewRaceReleasesIt) {
    car->ObjectRemoved();
    world.Step(0.02);
    EXPECT_EQ(wheel->brakeTorque, 0.0f);  // still tipping over the end
    // Leaving the belt is not enough to brake. The step looks at the car's height, so the car is
    // moved one unit beneath offBeltHeight.
    car->transform().SetPosition({0.0f, car->offBeltHeight - 1.0f, 0.0f});
    world.Step(0.02);
    EXPECT_EQ(wheel->brakeTorque, car->fallenBrakeTorque);
    car->InitRace();
    EXPECT_EQ(wheel->brakeTorque, 0.0f);
}

TEST_F(CarTest, OneSpeedIncreaseEndsAtMostOneStepAboveTheTarget) {
    // The delay of 100 s from SetUp would hold the increase back far beyond the 40 frames run
    // here.
    config.root->carConfig->speedIncreaseDelay = 0.0f;
    ConfigCarPreset preset;
    car->InitPresetData(preset);
    // An increase of 0.1 on 100 gives a target of 110, reached within 40 frames, about 0.67 s. The
    // upper bound allows an overshoot of 1/60 plus rounding.
    car->wheelMoveForce = 100.0f;
    car->InitRace();
    for (int i = 0; i < 40; ++i)
        world.Step(1.0 / 60.0);
    EXPECT_GE(car->wheelMoveForce, 110.0f);
    EXPECT_LE(car->wheelMoveForce, 110.0f + 1.0f / 60.0f + 1e-3f);
}

class CarRaceTest : public racetest::RaceFixture {
  protected:
    // With one steer angle and one extra force to choose from, a random pick is predictable. The
    // fixture's randomSteer is 1 at both ends, so the preset gives these cars a
    // chanceToChangeAngle of 1.
    Car* RaceCar(const std::string& name, eng::Vec3 at, Team team) {
        Car* c = Racer<Car>(name, at);
        c->team = team;
        c->InitPresetData(ConfigCarPreset{});
        c->randomSteerAngles = {12.0f};
        c->randomExtraForces = {RandomForce{{0, 0, 1}, {0, 0, 0}}};
        return c;
    }
};

TEST_F(CarRaceTest, RandomSteeringPicksAnAngleAndSkidsQuietly) {
    Car* car = RaceCar("Car", {0, 0, 0}, Team::Computer);
    Car* steady = RaceCar("Steady", {4, 0, 0}, Team::Computer);
    steady->chanceToChangeAngle = 0.0f;
    world.Step(kFrame);
    car->StartRandomForces();
    steady->StartRandomForces();
    Run(0.5);
    EXPECT_FLOAT_EQ(car->steerAngle, 0.0f) << "the first draw waits timeBetweenRandomSteers";
    // The first draw falls between 0.5 s and 0.7 s. The steady car has a chance of 0, so it keeps
    // its angle and adds no second skid to the recording.
    Run(0.2);
    EXPECT_FLOAT_EQ(car->steerAngle, 12.0f);
    EXPECT_FLOAT_EQ(steady->steerAngle, 0.0f);
    ASSERT_EQ(audio.Names(), (std::vector<std::string>{"Skid"}));
    EXPECT_FLOAT_EQ(audio.played[0].volume, Car::skidVolume);
    EXPECT_FALSE(audio.played[0].atPoint);
}

TEST_F(CarRaceTest, ItsOwnBoostVolumeSpeedsItUpForTheBoostsDuration) {
    eng::SceneObject* volume = world.CreateObject("Boost");
    TriggerEvents* boost = nullptr;
    {
        eng::World::BuildScope scope(world);
        boost = volume->AddComponent<TriggerEvents>();
    }
    belt->autoBoostTriggers = {boost};
    Car* car = RaceCar("Car", {0, 0, 0}, Team::Computer);
    Car* other = RaceCar("Other", {4, 0, 0}, Team::Computer);
    world.Step(kFrame);
    // InitRace ties the car to the belt's boost volume. It is not called for the other car, whose
    // speed has to stay at zero.
    car->InitRace();
    ASSERT_EQ(car->boostTrigger, boost);

    boost->TriggerEnterEvent.Raise(*other->GetComponent<eng::Collider>());
    Run(0.5);
    EXPECT_FLOAT_EQ(car->rigidBody->velocity().z, 0.0f) << "another car's entry is ignored";

    boost->TriggerEnterEvent.Raise(*car->GetComponent<eng::Collider>());
    Run(1.0);
    EXPECT_NEAR(car->rigidBody->velocity().z, 3.0f, 0.1f) << "half way: half the boost";
    // The boost adds 3 units of speed per second for 2 s. This run goes 0.5 s past its end, so the
    // speed settles at 3 * 2 = 6.
    Run(1.5);
    EXPECT_NEAR(car->rigidBody->velocity().z, 3.0f * 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(other->rigidBody->velocity().z, 0.0f);
}

TEST_F(CarRaceTest, InTheFirstRaceThePlayersCarsGetTheFullIncreaseAndNoRandomness) {
    // Round number 0 marks the first race; the next test returns 1 to switch the favour off.
    RaceContext::SetRoundNumberSource([] { return 0; });
    config.root->carConfig->speedIncreaseDelay = 0.0f;
    Car* player = RaceCar("Player", {-4, 0, 0}, Team::Player);
    Car* computer = RaceCar("Computer", {4, 0, 0}, Team::Computer);
    world.Step(kFrame);
    for (Car* car : {player, computer}) {
        car->wheelMoveForce = 100.0f;
        car->InitRace();
    }
    Run(0.8);
    // speedIncreaseRange is 0 to 0.5: the favour takes its max.
    EXPECT_GE(player->wheelMoveForce, 150.0f);
    EXPECT_LE(player->wheelMoveForce, 150.0f + 1.0f / 60.0f + 1e-3f);
    // The computer's increase is drawn from 0 to 0.5 under the fixture's fixed seed. Code that
    // draws more or fewer random numbers beforehand can shift it, and a draw close to 0.5 would
    // break this limit.
    EXPECT_LT(computer->wheelMoveForce, 149.0f);
    EXPECT_GT(computer->wheelMoveForce, 100.0f);

    EXPECT_FALSE(player->forcesRoutine);
    EXPECT_FLOAT_EQ(player->steerAngle, 0.0f);
    EXPECT_TRUE(computer->forcesRoutine);
    EXPECT_FLOAT_EQ(computer->steerAngle, 12.0f);
    // Going without the random routine does not cost the player's car its off-centre force.
    for (Car* car : {player, computer})
        EXPECT_TRUE(car->useOffCenterForce) << car->gameObject().name();
}

TEST_F(CarRaceTest, AfterTheFirstRaceThePlayersCarsAreTreatedLikeTheOthers) {
    RaceContext::SetRoundNumberSource([] { return 1; });
    config.root->carConfig->speedIncreaseDelay = 0.0f;
    Car* player = RaceCar("Player", {-4, 0, 0}, Team::Player);
    world.Step(kFrame);
    player->wheelMoveForce = 100.0f;
    player->InitRace();
    Run(0.8);
    EXPECT_LT(player->wheelMoveForce, 149.0f);
    EXPECT_TRUE(player->forcesRoutine);
    EXPECT_FLOAT_EQ(player->steerAngle, 12.0f);
}

TEST(Move, ResetPutsTheBodyBackKeepingTheOvershoot) {
    eng::World world;
    eng::SceneObject* o = world.CreateObject("Mover");
    o->transform().SetPosition({0, 0, 10.3f});
    Move* move = nullptr;
    eng::Rigidbody* rb = nullptr;
    {
        eng::World::BuildScope scope(world);
        rb = o->AddComponent<eng::Rigidbody>();
        rb->SetUseGravity(false);
        o->AddComponent<eng::BoxCollider>();
        move = o->AddComponent<Move>();
        move->rigidBody = rb;
        move->resetPosition = true;
        move->axis = Move::Axis::Z;
        move->bigger = true;
        // The body starts 0.3 beyond this trigger, and that excess is carried over to the reset
        // position: -5 + 0.3 = -4.7.
        move->resetPositionTrigger = 10.0f;
        move->resetPositionPosition = {0, 0, -5};
    }
    world.Step(0.02);
    EXPECT_NEAR(o->transform().position().z, -5.0f + 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(glm::length(rb->velocity()), 0.0f);
}

TEST(RotatorConstantInterval, CyclesThroughItsSteps) {
    eng::World world;
    eng::SceneObject* o = world.CreateObject("Rotator");
    RotatorConstantInterval* r = nullptr;
    {
        eng::World::BuildScope scope(world);
        r = o->AddComponent<RotatorConstantInterval>();
        r->randomizeOnEnable = false;
        r->axis = {0, 0, 1};
        r->rotationIntervalDegrees = 90.0f;
        r->timeBetweenRotation = 1.0f;
    }
    EXPECT_EQ(r->GetNumRotationSteps(), 4);
    std::vector<float> seen;
    // Each pass runs 61 frames, slightly more than the 1 s interval, so samples fall shortly after
    // each turn is due: at frames 1, 62, 123 and 184.
    for (int i = 0; i < 4; ++i) {
        world.Step(1.0 / 60.0);
        seen.push_back(o->transform().eulerAngles().z);
        for (int f = 0; f < 60; ++f)
            world.Step(1.0 / 60.0);
    }
    const float expected[] = {0.0f, 270.0f, 180.0f, 90.0f};  // 0, -90, -180, -270
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[static_cast<std::size_t>(i)], expected[i], 0.1f) << i;
}

}  // namespace
}  // namespace runmat
