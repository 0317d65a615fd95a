#pragma once
// The narrow audio surface the race code plays through. The game's audio
// service implements RaceAudio (the save's sound switch, one-shot effects,
// clips at a point) and the car's engine loop is any EngineAudio (an audio
// source adapter). Without an implementation the race is silent.

#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"

namespace eng {
class AudioClip;
}

namespace runmat {

using ClipRef = std::shared_ptr<eng::AudioClip>;

// The clips the game controller holds for the race objects.
struct RaceSounds {
    std::vector<ClipRef> hitSounds;
    std::vector<ClipRef> crashSounds;
    std::vector<ClipRef> engineSounds;
    ClipRef skidSound;
    ClipRef engineRevSound;
    // The object tipping over the belt's end, before the crash of its landing.
    ClipRef fallSound;
};

class RaceAudio {
  public:
    virtual ~RaceAudio() = default;
    // The save's soundOn.
    virtual bool SoundOn() const = 0;
    // A user-interface style effect at a volume (the audio service's
    // PlaySoundEffect).
    virtual void PlaySoundEffect(const ClipRef& clip, float volume) = 0;
    // A one-off sound of its own at a world point.
    virtual void PlayClipAtPoint(const ClipRef& clip, eng::Vec3 position, float volume) = 0;
};

// A looping engine sound source on a car.
class EngineAudio {
  public:
    virtual ~EngineAudio() = default;
    virtual void SetClip(const ClipRef& clip) = 0;
    // Length of the current clip in seconds (0 without one).
    virtual float ClipLength() const = 0;
    virtual void Play() = 0;
    virtual void SetTime(float seconds) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void Stop() = 0;
};

}  // namespace runmat
