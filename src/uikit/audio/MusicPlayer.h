#pragma once
// Background music on two sources: a new clip cross-fades in on the other
// source while the current one fades out (the whole 0 <-> 0.1 range in
// timeToFadeVolume seconds, partial fades proportionally less), and the
// current music can fade to any volume (down during a race, back after).

#include <array>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace runmat {

class MusicPlayer : public eng::Behaviour {
  public:
    std::shared_ptr<eng::AudioClip> gameMusicClip;
    eng::Ref<eng::AudioSource> audioSource1;
    eng::Ref<eng::AudioSource> audioSource2;
    std::array<eng::Ref<eng::AudioSource>, 2> audioSources;
    int currentAudioSourceIndex = 0;
    static constexpr float volumeMultiplier = 0.1f;
    float timeToFadeVolume = 1.0f;
    float musicVolume = 0.0f;

    void Init();
    void PlayGameMusic();
    void PlayAudio(const std::shared_ptr<eng::AudioClip>& clip, bool loop);
    bool IsPlaying(const std::shared_ptr<eng::AudioClip>& clip) const;
    void Stop();
    void FadeToVolume(float target, float duration);
    void FadeVolume(int nextAudioIndex, float endVolume);

  private:
    eng::AudioSource* Current() const;
    int sourceCount() const;
};

}  // namespace runmat
