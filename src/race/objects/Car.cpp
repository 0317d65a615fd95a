/*
 * Takes a car from preset to removal. InitPresetData copies the configuration and derives the
 * drive force and steering chance, InitRace frees the body and starts the routines, and
 * FixedUpdate puts the force and steer angle they change onto the wheels. ObjectRemoved clears
 * canMove, which ends the steering loop and switches FixedUpdate from driving to braking.
 * InitPresetData has to succeed before InitRace, because the delayed speed-up and the boost read
 * Config(), which throws without a copy.
 */
#include "race/objects/Car.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/config/GameConfig.h"
#include "messages/config/RangeExtensions.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/context/RaceContext.h"

namespace runmat {

namespace {

// Returns a reference into the optional, so it lasts only as long as the CarConfig that holds it.
// A missing range throws with its name instead of falling back to a default.
const Range& Need(const std::optional<Range>& range, const char* name) {
    if (!range) throw std::runtime_error(std::string("CarConfig has no ") + name);
    return *range;
}

float Draw(const Range& r) {
    return eng::Random::Range(r.min, r.max);
}

}  // namespace

const CarConfig& Car::Config() const {
    if (!carConfig)
        throw std::logic_error("Car '" + gameObject().name() +
                               "' has no CarConfig (InitPresetData)");
    return *carConfig;
}

// The base version keeps only the y angle; here the whole rotation is compared, so roll counts
// toward angleThreshold too. Without a reference the identity matches the recorded centre and no
// off-centre force results.
eng::Quat Car::GetCompareQuaternion() const {
    return rotationReference ? rotationReference->rotation() : eng::Quat(1, 0, 0, 0);
}

void Car::Start() {
    RunmatObject::Start();
    if (centerOfMass && rigidBody) {
        // The marker is authored in the car; the body wants its own frame.
        rigidBody->SetCenterOfMass(
            rigidBody->transform().InverseTransformPoint(centerOfMass->position()));
    }
    for (eng::WheelCollider* w : wheels)
        w->motorTorque = 0.0f;
}

void Car::InitPresetData(const ConfigCarPreset& preset) {
    const GameConfig* config = RaceContext::config();
    if (!config || !config->root || !config->root->carConfig) {
        eng::Log::Error("Car.InitPresetData: no carConfig in the configuration");
        return;
    }
    carConfig = *config->root->carConfig;
    chanceToChangeAngle =
        RangeExtensions::Lerp(Need(carConfig->randomSteer, "randomSteer"), preset.stability);
    wheelMoveForce =
        RangeExtensions::Lerp(Need(carConfig->startSpeed, "startSpeed"), preset.control);
    for (eng::WheelCollider* w : wheels) {
        w->forwardFriction.extremumSlip *= preset.grip;
        w->forwardFriction.extremumValue *= preset.grip;
    }
}

void Car::InitRace() {
    // Drops the previous subscription before a new trigger is drawn, so an old boost volume can no
    // longer fire for this car.
    boostConnection_.Disconnect();
    braking_ = false;
    // Undoes BrakeOnceOffTheBelt, whose torque would otherwise hold the car in its next race.
    for (eng::WheelCollider* w : wheels)
        w->brakeTorque = 0.0f;
    if (runmat) boostTrigger = runmat->GetRandomTrigger();
    if (boostTrigger)
        boostConnection_ = boostTrigger->TriggerEnterEvent.Connect(
            [this](eng::Collider& c) { OnBoostTrigger(c); });
    if (rigidBody) rigidBody->SetKinematic(false);
    canMove = true;
    StartRoutine(WaitThenSpeedUp_Routine());
    StartRoutine(EngineSound_Routine());
}

void Car::OnBoostTrigger(eng::Collider& other) {
    // The trigger reports whatever enters it, so other cars are filtered out by comparing the
    // owning Car.
    if (other.gameObject().GetComponentInParent<Car>() == this) StartBonusSpeedBoost();
}

void Car::StartBonusSpeedBoost() {
    StartRoutine(Boost_Routine());
}

eng::Routine Car::Boost_Routine() {
    float elapsed = 0.0f;
    while (elapsed < Config().tempSpeedboostDuration) {
        // Scaling by frame time makes the total gain independent of the frame rate: a force of 4
        // for 0.5 s adds about 2 units of speed along world z. VelocityChange leaves mass out of
        // it.
        const float dt = world().time().deltaTime;
        if (rigidBody)
            rigidBody->AddForce(eng::Vec3(0.0f, 0.0f, Config().tempSpeedboostForce * dt),
                                eng::ForceMode::VelocityChange);
        elapsed += dt;
        co_await eng::NextFrame();
    }
}

eng::Routine Car::WaitThenSpeedUp_Routine() {
    co_await eng::Wait(Config().speedIncreaseDelay);
    speedIncrease = StartRoutine(SpeedIncrease_Routine());
    RecordCenter();
    useOffCenterForce = true;
    // Up to round 0 the player's car gets no random pushes or steering. The two lines above still
    // give it the off-centre force, which StartRandomForces would otherwise switch on.
    if (!(RaceContext::roundNumber() <= 0 && team == Team::Player)) StartRandomForces();
}

eng::Routine Car::SpeedIncrease_Routine() {
    const bool favour = RaceContext::roundNumber() <= 0 && team == Team::Player;
    while (canMove) {
        co_await eng::Wait(
            Draw(Need(Config().timeBetweenSpeedIncreases, "timeBetweenSpeedIncreases")));
        const Range& range = Need(Config().speedIncreaseRange, "speedIncreaseRange");
        const float increase = favour ? range.max : Draw(range);
        // The increase is a fraction of the current force, so raises compound: from 100, two
        // increases of 0.1 aim for 110 and then about 121.
        const float target = wheelMoveForce * (1.0f + increase);
        const float duration = Draw(Need(Config().timeToIncreaseSpeed, "timeToIncreaseSpeed"));
        if (duration <= 0.0f) continue;
        const float step = world().time().deltaTime / duration;
        // A step too small to change the force would never reach the target.
        if (!(step > 0.0f) || wheelMoveForce + step == wheelMoveForce) {
            if (target > wheelMoveForce) wheelMoveForce = target;
            continue;
        }
        while (wheelMoveForce < target)
            wheelMoveForce += step;
    }
}

void Car::StartRandomForces() {
    RunmatObject::StartRandomForces();
    StartRoutine(RandomSteer_Routine());
}

eng::Routine Car::RandomSteer_Routine() {
    while (canMove) {
        co_await eng::Wait(timeBetweenRandomSteers);
        // A chance of 0.3 lets about three ticks in ten through to the skid sound and the new
        // angle.
        if (eng::Random::Value() > chanceToChangeAngle) continue;
        if (RaceContext::audio() && RaceContext::sounds().skidSound)
            RaceContext::audio()->PlaySoundEffect(RaceContext::sounds().skidSound, skidVolume);
        if (!randomSteerAngles.empty())
            steerAngle = randomSteerAngles[static_cast<std::size_t>(
                eng::Random::Range(0, static_cast<int>(randomSteerAngles.size())))];
    }
}

eng::Routine Car::EngineSound_Routine() {
    // The random delay, together with the random clip position and pitch below, keeps cars that
    // start together from sounding in step.
    co_await eng::Wait(eng::Random::Range(0.0f, 0.2f));
    const RaceSounds& sounds = RaceContext::sounds();
    if (RaceContext::SoundOn() && sounds.engineRevSound)
        RaceContext::audio()->PlayClipAtPoint(sounds.engineRevSound, transform().position(),
                                              engineStartVolume);
    if (carEngineSource && !sounds.engineSounds.empty())
        carEngineSource->SetClip(sounds.engineSounds[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(sounds.engineSounds.size())))]);
    co_await eng::Wait(0.2);
    if (!carEngineSource) co_return;
    carEngineSource->Play();
    carEngineSource->SetTime(eng::Random::Range(0.0f, carEngineSource->ClipLength()));
    carEngineSource->SetPitch(eng::Random::Range(0.75f, 1.25f));
}

void Car::FixedUpdate() {
    ApplyOffCenterForce();
    if (!canMove) {
        BrakeOnceOffTheBelt();
        return;
    }
    if (wheelMoveForce <= 0.0f) return;
    for (eng::WheelCollider* w : wheels) {
        w->motorTorque = wheelMoveForce;
        w->steerAngle = steerAngle;
    }
}

void Car::BrakeOnceOffTheBelt() {
    // Only below the belt: braking a car still tipping over the end would
    // change how the race ends.
    if (braking_ || transform().position().y > offBeltHeight) return;
    // Latched so the brake torque is set once; InitRace clears it.
    braking_ = true;
    for (eng::WheelCollider* w : wheels)
        w->brakeTorque = fallenBrakeTorque;
}

void Car::ObjectRemoved() {
    RunmatObject::ObjectRemoved();
    // The loop tests canMove only before its wait, so a routine left waiting would still raise the
    // force once after the removal. Stopping it by its handle prevents that.
    if (speedIncrease) StopRoutine(speedIncrease);
    speedIncrease = {};
    StopRandomForces();
    canMove = false;
    // FixedUpdate stops writing motor torque once canMove is false, so the last drive torque has
    // to be replaced here.
    for (eng::WheelCollider* w : wheels)
        w->motorTorque = 0.0001f;
    if (carEngineSource) carEngineSource->Stop();
}

void Car::OnDestroy() {
    // The callback captures this, and the trigger comes from the belt rather than from the car, so
    // the link is cut before the car goes.
    boostConnection_.Disconnect();
    RunmatObject::OnDestroy();
}

}  // namespace runmat
