#pragma once
// What the race objects play through in runmat: the sound switch (the audio
// service's IsSoundOn, on while the game has set none), effects through the
// audio service, and one-off clips at a point routed through the mixer's
// Sounds group like the engines, heard at full level anywhere on the belt
// and never piling up past full scale (OverlapLimiter). SceneSetup puts one on the race director's
// object and names it the race's audio; it takes itself out of the race
// context when it goes.

#include <memory>

#include "engine/core/Behaviour.h"
#include "race/context/RaceAudio.h"
#include "uikit/audio/OverlapLimiter.h"

namespace eng {
class AudioMixerGroup;
}

namespace runmat {

class RaceSoundPlayer : public eng::Behaviour, public RaceAudio {
  public:
    std::shared_ptr<eng::AudioMixerGroup> sounds;
    // About the race camera's distance from the pack: a sound anywhere on the
    // belt is heard at the level it was played at, panned to where it is.
    static constexpr float kFullLevelDistance = 60.0f;

    bool SoundOn() const override;
    void PlaySoundEffect(const ClipRef& clip, float volume) override;
    void PlayClipAtPoint(const ClipRef& clip, eng::Vec3 position, float volume) override;

    void OnDestroy() override;

  private:
    OverlapLimiter overlaps_;
};

}  // namespace runmat
