#pragma once
// A car on the belt: a RunmatObject driven by its wheel colliders. Its drive
// force (the motor torque of every wheel) starts from its preset and rises
// in steps during the race; it steers at random, boosts when it crosses its
// own boost volume, and plays an engine loop. Set-up states call
// InitPresetData, race states InitRace and ObjectRemoved.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "messages/config/CarConfig.h"
#include "race/context/RaceAudio.h"
#include "race/objects/RunmatObject.h"
#include "race/objects/Team.h"

namespace eng {
class WheelCollider;
}

namespace runmat {

struct ConfigCarPreset;
class TriggerEvents;

class Car : public RunmatObject {
  public:
    static constexpr float skidVolume = 0.1f;
    static constexpr float engineStartVolume = 0.8f;

    bool canMove = true;
    Team team = Team::Player;
    float wheelMoveForce = 1.0f;
    std::vector<eng::WheelCollider*> wheels;
    std::string nameId;
    eng::Transform* centerOfMass = nullptr;
    EngineAudio* carEngineSource = nullptr;
    std::vector<float> randomSteerAngles;
    float timeBetweenRandomSteers = 0.6f;
    // A car out of the race brakes once it is this far below the belt, so it
    // stops on the hall floor instead of rolling on across it.
    float offBeltHeight = -2.0f;
    float fallenBrakeTorque = 3000.0f;
    eng::RoutineHandle speedIncrease;
    TriggerEvents* boostTrigger = nullptr;
    float steerAngle = 0.0f;
    float chanceToChangeAngle = 0.0f;
    std::optional<CarConfig> carConfig;

    float Speed() const { return wheelMoveForce; }
    const std::string& Id() const { return nameId; }

    float angleThreshold() const override { return 15.0f; }
    eng::Quat GetCompareQuaternion() const override;
    void Start() override;
    void FixedUpdate() override;
    void StartRandomForces() override;
    void ObjectRemoved() override;
    void OnDestroy() override;

    void InitPresetData(const ConfigCarPreset& preset);
    void InitRace();
    void StartBonusSpeedBoost();

  private:
    const CarConfig& Config() const;
    eng::Routine WaitThenSpeedUp_Routine();
    eng::Routine SpeedIncrease_Routine();
    eng::Routine RandomSteer_Routine();
    eng::Routine EngineSound_Routine();
    eng::Routine Boost_Routine();
    void OnBoostTrigger(eng::Collider& other);
    void BrakeOnceOffTheBelt();

    eng::Connection boostConnection_;
    bool braking_ = false;
};

}  // namespace runmat
