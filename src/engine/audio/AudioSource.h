#pragma once
// A sound emitter on a scene object: a clip with volume, pitch, loop and
// mute, optional 3D position (spatialBlend 1: placed at the object), a mixer
// group, and one-shot sounds mixed over it. Its playback time advances in the
// animation step, so isPlaying, time and the end of a clip behave the same
// with or without a sound device. Deactivating or disabling it stops it.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;
class World;

class AudioSource : public Behaviour {
  public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the old one.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute = false;
    bool playOnAwake = true;
    // 0: heard as-is; 1: placed at the object in 3D.
    float spatialBlend = 0.0f;
    // A placed sound is at its full level within this many metres of the
    // listener and falls off as minDistance / distance beyond.
    float minDistance = 1.0f;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Mixes a clip at volume x volumeScale without touching the source's clip.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_ && isActiveAndEnabled(); }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    // The gain the backend gets: volume x mixer group gain (0 when muted).
    float EffectiveGain() const;

    // Plays the clip once at `position` (through `group` when given) on a
    // source of the AudioSystem's: one that has finished its last sound, or
    // a new object when all are busy. The source is the caller's until the
    // clip ends; then it waits, idle, for the next call.
    static AudioSource* PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip,
                                        Vec3 position, float volume = 1.0f,
                                        std::shared_ptr<AudioMixerGroup> group = {},
                                        float minDistance = 1.0f);

    void Advance(float dt);
    bool destroyWhenDone = false;
    // Gives the backend's voices back (the AudioSystem, before it changes
    // backend); the source's own playback state stays.
    void DropVoices() { ReleaseVoices(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float scale;
        float time;
        AudioBackend::Voice voice;
    };
    AudioBackend& backend();
    void SyncVoice(AudioBackend::Voice voice, float scale);
    void ReleaseVoices();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    AudioBackend::Voice voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace eng
