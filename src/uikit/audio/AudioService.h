#pragma once
// The game's sound-effect player: a lazily created singleton (an object
// named "AudioService") that plays clips one shot on its default source or
// on a given source, gated by the game's sound-on predicate, and keeps one
// looping number-counting sound alive while the object that asked for it
// needs it (stopping within a frame of the last stop or of that object's
// destruction).

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "uikit/audio/AudioClipPool.h"

namespace eng {
class World;
}

namespace runmat {

class AudioService : public eng::Behaviour {
  public:
    static constexpr const char* NumberAnimatingSoundEffect = "CurrencyCounter";
    // Set by the game before the first sound; unset counts as sound on.
    static inline std::function<bool()> IsSoundOn;
    static inline float SoundEffectVolume = 1.0f;

    // The singleton, created in `world` when there is none (or it was destroyed).
    static AudioService& instance(eng::World& world);

    AudioClipPool audioClipPool;
    eng::Ref<eng::SceneObject> registeredDialogObj;
    int numberSoundCount = 0;

    eng::AudioSource* defaultAudioSource();
    eng::AudioSource* numberAudioSource();

    void PlaySoundEffect(const std::shared_ptr<eng::AudioClip>& clip, eng::AudioSource* source,
                         bool playOneShot, float volume);
    void PlaySoundEffect(const std::shared_ptr<eng::AudioClip>& clip, float volume);
    void PlaySoundEffect(const std::string& soundEffectName);
    void PlaySoundEffect(const std::string& soundEffectName, eng::AudioSource* source,
                         bool playOneShot);

    void PlayNumberChangeSound(eng::SceneObject* numberChangeSoundObject,
                               const std::string& soundEffectName = NumberAnimatingSoundEffect);
    void StopNumberChangeSound(eng::SceneObject* numberChangeSoundObject);
    void StopAllNumberChangeSounds();
    bool isWatching() const { return static_cast<bool>(watchRoutine_); }

    void Awake() override;

  private:
    eng::AudioSource* MakeSource(const char* name);
    eng::Routine WaitForDialogToClose(eng::Ref<eng::SceneObject> obj);

    eng::Ref<eng::AudioSource> m_DefaultAudioSource;
    eng::Ref<eng::AudioSource> m_NumberAudioSource;
    eng::RoutineHandle watchRoutine_;
    static inline eng::Ref<AudioService> instance_;
};

}  // namespace runmat
