/*
 * Drives the pitch and volume of a looping engine sound from how fast a car's wheels turn. Update
 * eases revs_ towards the current wheel speed, and Apply turns revs_, the base pitch and the drive
 * state into the source's settings; Play and SetPitch go through Apply too. AddTo wires up source
 * and car, and both may be null later on.
 */
#include "content/CarEngineAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "race/objects/Car.h"

namespace runmat::content {

CarEngineAudio* CarEngineAudio::AddTo(eng::SceneObject& object, Car* car,
                                      std::shared_ptr<eng::AudioMixerGroup> sounds) {
    auto* source = object.AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0.0f;
    source->SetLoop(true);
    source->outputAudioMixerGroup = std::move(sounds);
    auto* engine = object.AddComponent<CarEngineAudio>();
    engine->source = source;
    engine->car = car;
    if (car) car->carEngineSource = engine;
    return engine;
}

void CarEngineAudio::SetClip(const ClipRef& clip) {
    if (source) source->SetClip(clip);
}

float CarEngineAudio::ClipLength() const {
    return source && source->clip() ? source->clip()->length() : 0.0f;
}

void CarEngineAudio::Play() {
    if (!source) return;
    // Revs jump to the present wheel speed instead of easing from an old value, so a rolling car
    // does not start at idle pitch.
    revs_ = std::clamp(WheelSpeed() / kFullRevsSpeed, 0.0f, 1.0f);
    Apply();
    source->SetLoop(true);
    source->Play();
}

void CarEngineAudio::SetTime(float seconds) {
    if (source) source->SetTime(seconds);
}

void CarEngineAudio::SetPitch(float pitch) {
    // Zero, negative, NaN or infinite pitch falls back to 1.
    basePitch_ = std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f;
    Apply();
}

void CarEngineAudio::Stop() {
    if (source) source->Stop();
}

bool CarEngineAudio::isPlaying() const {
    return source && source->isPlaying();
}

float CarEngineAudio::WheelSpeed() const {
    if (!car || car->wheels.empty()) return 0.0f;
    float sum = 0.0f;
    // Rpm becomes rad/s, then surface speed: 300 rpm on a 0.3 m wheel gives about 9.4 m/s. The
    // absolute value keeps wheels turning opposite ways from cancelling out.
    for (const eng::WheelCollider* w : car->wheels)
        sum += std::abs(w->rpm()) * (2.0f * eng::Mathf::PI / 60.0f) * w->radius;
    return sum / static_cast<float>(car->wheels.size());
}

bool CarEngineAudio::Driving() const {
    return car && car->canMove && car->wheelMoveForce > 0.0f;
}

void CarEngineAudio::Apply() {
    if (!source) return;
    source->SetPitch(basePitch_ * (kIdlePitch + kRevPitch * revs_));
    source->SetVolume(Driving() ? kDriveVolume + kRevVolume * revs_ : kIdleVolume);
}

void CarEngineAudio::Update() {
    if (!isPlaying()) return;
    const float target = std::clamp(WheelSpeed() / kFullRevsSpeed, 0.0f, 1.0f);
    const float dt = world().time().deltaTime;
    // Exponential easing behaves alike at any frame rate; a 1/60 s frame closes about 10.5% of the
    // gap.
    revs_ += (target - revs_) * (1.0f - std::exp(-dt / kResponseSeconds));
    Apply();
}

}  // namespace runmat::content
