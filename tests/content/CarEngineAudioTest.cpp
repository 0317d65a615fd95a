/*
 * Runs a real car template in a physics world and watches how its engine sound follows the wheels.
 * SetUp puts the car on a floor, lets it settle with driving switched off, then gives the engine
 * its clip and base pitch and starts it. From there a test lets the car drive or turns a mixer
 * group down, runs frames, and reads pitch, volume and gain from the audio source. Nothing is
 * heard, since the null backend is selected first.
 */
#include "content/CarEngineAudio.h"

#include <gtest/gtest.h>

#include <limits>

#include "content/CarTemplates.h"
#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"

namespace runmat::content {
namespace {

// A car template on a plain floor, its engine given the shipped loop, with
// no sound device.
class CarEngineAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
        // The race context is static and outlives a test's world, so it is cleared both before and
        // after.
        RaceContext::Reset();
        RegisterAll(world);
        eng::SceneObject* floor = world.CreateObject("Floor");
        auto* box = floor->AddComponent<eng::BoxCollider>();
        box->center = {0, -0.5f, 0};
        box->size = {40, 1, 200};
        eng::SceneObject* object = world.Instantiate("Cars/" + CarTemplateNames().front());
        ASSERT_NE(object, nullptr);
        object->transform().SetPosition({0, 0.2f, -80});
        car = object->GetComponent<Car>();
        // Holds the car at idle until a test allows it to drive, so that the idle values can be
        // measured first.
        car->canMove = false;
        engine = dynamic_cast<CarEngineAudio*>(car->carEngineSource);
        ASSERT_NE(engine, nullptr);
        world.RunFrames(30);  // settle on the floor
        engine->SetClip(world.resources().Load<eng::AudioClip>("Audio/EngineLoop"));
        engine->SetPitch(1.1f);
        engine->Play();
    }
    void TearDown() override { RaceContext::Reset(); }

    eng::World world;
    Car* car = nullptr;
    CarEngineAudio* engine = nullptr;
};

TEST_F(CarEngineAudioTest, LoopsAtIdleUntilTheCarDrivesThenPitchAndVolumeRiseWithWheelSpeed) {
    ASSERT_TRUE(engine->isPlaying());
    EXPECT_TRUE(engine->source->loop());
    world.RunFrames(10);
    const float idlePitch = engine->source->pitch();
    // The 1.1 is the base pitch given in SetUp; the idle factor scales it rather than replacing
    // it.
    EXPECT_NEAR(idlePitch, 1.1f * CarEngineAudio::kIdlePitch, 0.02f);
    EXPECT_FLOAT_EQ(engine->source->volume(), CarEngineAudio::kIdleVolume);

    car->canMove = true;
    car->wheelMoveForce = 120.0f;
    float lastPitch = idlePitch;
    int rises = 0;
    // Three readings, 60 frames apart. Each must match the pitch formula for the current revs, but
    // just one has to be a clear rise, since the speed may level off between readings.
    for (int second = 0; second < 3; ++second) {
        world.RunFrames(60);
        const float pitch = engine->source->pitch();
        if (pitch > lastPitch + 0.01f) ++rises;
        lastPitch = pitch;
        EXPECT_NEAR(
            pitch, 1.1f * (CarEngineAudio::kIdlePitch + CarEngineAudio::kRevPitch * engine->revs()),
            1e-4f);
    }
    // Guards against an empty pass: the formula above would also hold for a car that stood still
    // with revs at 0.
    EXPECT_GT(engine->revs(), 0.1f);
    EXPECT_GE(rises, 1);
    EXPECT_GT(engine->source->volume(), CarEngineAudio::kDriveVolume);
    // The loop plays on for the whole run (more than its own length).
    EXPECT_TRUE(engine->isPlaying());

    engine->Stop();
    EXPECT_FALSE(engine->isPlaying());
}

TEST_F(CarEngineAudioTest, TheSoundSwitchSilencesTheLoopThroughTheSoundsGroup) {
    auto mixer = world.resources().Load<eng::AudioMixer>("Audio/Mixer");
    ASSERT_EQ(engine->source->outputAudioMixerGroup, mixer->FindGroup("Sounds"));
    EXPECT_GT(engine->source->EffectiveGain(), 0.0f);
    // As a plain decibel conversion -80 would leave a gain of 0.0001, yet the check below wants
    // exactly 0, so this level has to count as full silence.
    ASSERT_TRUE(mixer->SetFloat("SoundsVolume", -80.0f));
    world.RunFrames(5);
    // The loop is muted, not stopped, which is why restoring the group volume makes it audible
    // again without another Play.
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FLOAT_EQ(engine->source->EffectiveGain(), 0.0f);
    ASSERT_TRUE(mixer->SetFloat("SoundsVolume", 0.0f));
    EXPECT_GT(engine->source->EffectiveGain(), 0.0f);
}

TEST(CarEngineAudio, ABadBasePitchFallsBackToOne) {
    eng::World world;
    eng::SceneObject* object = world.CreateObject("EngineAudio");
    auto* engine = CarEngineAudio::AddTo(*object, nullptr, nullptr);
    // NaN fails every ordered comparison, so a test such as pitch <= 0 alone would let it through.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        engine->SetPitch(bad);
        EXPECT_FLOAT_EQ(engine->basePitch(), 1.0f);
    }
    EXPECT_FLOAT_EQ(engine->ClipLength(), 0.0f);
    engine->Play();  // no clip: stays quiet rather than failing
    EXPECT_FALSE(engine->isPlaying());
}

}  // namespace
}  // namespace runmat::content
