/*
 * Sets up the world, config, belt and audio that belt-object tests share, and lets them advance
 * time in fixed frames. The RaceContext is global and holds pointers into the fixture, so a
 * derived SetUp calls this one first, and TearDown clears the context before the members go away.
 * Racer adds bodies to the world, Run steps it, and the recorded clips show what was heard.
 */
#pragma once
// A small race for the belt-object tests: a belt whose bounds are a 10 x 4 x 20
// box around the origin, a configuration holding every car Range, and race
// audio that notes each clip it is asked to play. Fills the RaceContext in
// SetUp and clears it in TearDown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "messages/config/GameConfig.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceAudio.h"
#include "race/context/RaceContext.h"

namespace runmat::racetest {

// Keeps the calls in order. Both play methods record even when soundOn is false, so a test with
// sound off shows whether the caller asked first. They dereference the clip, so a null one must
// not reach them.
class RecordingRaceAudio : public RaceAudio {
  public:
    struct Played {
        std::string clip;
        float volume = 0.0f;
        bool atPoint = false;
        eng::Vec3 position{0.0f};
    };

    bool soundOn = true;
    std::vector<Played> played;

    bool SoundOn() const override { return soundOn; }
    void PlaySoundEffect(const ClipRef& clip, float volume) override {
        played.push_back({clip->name(), volume, false, eng::Vec3(0.0f)});
    }
    void PlayClipAtPoint(const ClipRef& clip, eng::Vec3 position, float volume) override {
        played.push_back({clip->name(), volume, true, position});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Played& p : played)
            names.push_back(p.clip);
        return names;
    }
};

inline Range MakeRange(float min, float max) {
    Range range;
    range.min = min;
    range.max = max;
    return range;
}

// Each call makes a separate clip, so tests tell clips apart by name.
inline ClipRef MakeClip(const std::string& name) {
    return std::make_shared<eng::AudioClip>(name, 100, 1, 1000);
}

class RaceFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        // A fixed seed makes the random draws of a test repeat from run to run.
        eng::Random::InitState(5);
        RootConfig& root = config.root.emplace();
        root.timeBetweenHitSounds = 0.2f;
        CarConfig& car = root.carConfig.emplace();
        car.timeBetweenSpeedIncreases = MakeRange(0.5f, 0.5f);
        car.timeToIncreaseSpeed = MakeRange(1.0f, 1.0f);
        // This range keeps distinct ends so that a test can tell an increase forced to the maximum
        // from a drawn one.
        car.speedIncreaseRange = MakeRange(0.0f, 0.5f);
        car.randomCarStartYRotation = MakeRange(0.0f, 0.0f);
        car.randomSteer = MakeRange(1.0f, 1.0f);
        car.startSpeed = MakeRange(100.0f, 100.0f);
        car.tempSpeedboostForce = 3.0f;
        car.tempSpeedboostDuration = 2.0f;
        // Longer than the tests run, so speed increases stay out of the way unless a test sets the
        // delay to 0.
        car.speedIncreaseDelay = 100.0f;
        RaceContext::SetConfig(&config);
        RaceContext::SetAudio(&audio);
        RaceSounds& sounds = RaceContext::sounds();
        sounds.hitSounds = {MakeClip("Hit")};
        sounds.crashSounds = {MakeClip("Crash")};
        sounds.skidSound = MakeClip("Skid");

        eng::World::BuildScope scope(world);
        belt = world.CreateObject("Runmat")->AddComponent<Runmat>();
        // The arguments are centre and full size, so the belt ends at x = 5 and z = 10 on either
        // side; tests use z = 40 or 50 for off the belt.
        belt->bounds = eng::Bounds(eng::Vec3(0.0f), eng::Vec3(10, 4, 20));
        RaceContext::SetRunmat(belt);
    }
    void TearDown() override { RaceContext::Reset(); }

    // A body without gravity at `at`, turned by `rotation`, carrying a T that compares its own
    // rotation with the centre.
    template <class T>
    T* Racer(const std::string& name, eng::Vec3 at, eng::Quat rotation = eng::Quat(1, 0, 0, 0)) {
        eng::SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetRotation(rotation);
        eng::World::BuildScope scope(world);
        auto* rb = o->AddComponent<eng::Rigidbody>();
        rb->SetUseGravity(false);
        o->AddComponent<eng::BoxCollider>();
        T* racer = o->AddComponent<T>();
        racer->rigidBody = rb;
        racer->rotationReference = &o->transform();
        return racer;
    }

    // Runs whole frames, rounding a part frame up. The small margin absorbs the error of adding
    // 1/60 repeatedly: 0.5 s gives 30 frames, not a 31st when the sum ends just short of 0.5.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame)
            world.Step(kFrame);
    }

    eng::World world;
    GameConfig config;
    RecordingRaceAudio audio;
    Runmat* belt = nullptr;
};

}  // namespace runmat::racetest
