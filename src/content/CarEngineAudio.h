#pragma once
// The engine loop of one car: an EngineAudio over an eng::AudioSource on the
// car's "EngineAudio" object, routed through the game mixer's Sounds group
// (so the sound switch silences it). The car picks the clip, starts it and
// sets its own base pitch; every frame this component lifts pitch and volume
// with the drive wheels' speed and whether the car still drives. Built into
// every car template; allocates nothing per frame.

#include <memory>

#include "engine/core/Behaviour.h"
#include "race/context/RaceAudio.h"

namespace eng {
class AudioMixerGroup;
class AudioSource;
class World;
}  // namespace eng

namespace runmat {
class Car;
}

namespace runmat::content {

class CarEngineAudio : public eng::Behaviour, public EngineAudio {
  public:
    // Wheel surface speed (m/s) at which the engine is at full revs.
    static constexpr float kFullRevsSpeed = 14.0f;
    static constexpr float kIdlePitch = 0.8f;    // x base pitch, standing
    static constexpr float kRevPitch = 0.7f;     // added at full revs
    static constexpr float kIdleVolume = 0.06f;  // coasting or no drive
    static constexpr float kDriveVolume = 0.11f;
    static constexpr float kRevVolume = 0.08f;  // added at full revs
    static constexpr float kResponseSeconds = 0.15f;

    eng::AudioSource* source = nullptr;
    Car* car = nullptr;

    // Adds the component and its looping, non-spatial source to `object`;
    // `sounds` is the mixer group the sound switch mutes (may be null).
    static CarEngineAudio* AddTo(eng::SceneObject& object, Car* car,
                                 std::shared_ptr<eng::AudioMixerGroup> sounds);

    void SetClip(const ClipRef& clip) override;
    float ClipLength() const override;
    void Play() override;
    void SetTime(float seconds) override;
    void SetPitch(float pitch) override;
    void Stop() override;

    float basePitch() const { return basePitch_; }
    // 0 standing .. 1 at kFullRevsSpeed, smoothed over kResponseSeconds.
    float revs() const { return revs_; }
    bool isPlaying() const;

    void Update() override;

  private:
    float WheelSpeed() const;
    bool Driving() const;
    void Apply();

    float basePitch_ = 1.0f;
    float revs_ = 0.0f;
};

}  // namespace runmat::content
