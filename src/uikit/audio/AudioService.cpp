/*
 * Resolves sound names through the clip pool and funnels every request into one PlaySoundEffect
 * overload, which applies the sound-on check and the global volume. The counting sound has its own
 * looping source, one registered owner and a count of that owner's outstanding requests. A routine
 * watches owner and count each frame and silences the source when either is gone. Both sources are
 * child objects made on first use.
 */
#include "uikit/audio/AudioService.h"

#include <algorithm>

#include "common/logging/LogHub.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace runmat {

AudioService& AudioService::instance(eng::World& world) {
    // An instance from another world, or one whose object is already marked for destruction, is
    // not reused; a new one takes its place.
    if (instance_ && &instance_->world() == &world && !instance_->gameObject().destroyRequested())
        return *instance_;
    eng::SceneObject* o = world.CreateObject("AudioService");
    auto* service = o->AddComponent<AudioService>();
    instance_ = service;
    return *service;
}

void AudioService::Awake() {
    audioClipPool.SetResources(&world().resources());
}

eng::AudioSource* AudioService::MakeSource(const char* name) {
    eng::SceneObject* o = world().CreateObject(name, &transform());
    auto* source = o->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->SetLoop(true);
    return source;
}

eng::AudioSource* AudioService::defaultAudioSource() {
    if (!m_DefaultAudioSource) m_DefaultAudioSource = MakeSource("DefaultAudioSource");
    return m_DefaultAudioSource.get();
}

eng::AudioSource* AudioService::numberAudioSource() {
    if (!m_NumberAudioSource) m_NumberAudioSource = MakeSource("NumberSoundPlayer");
    return m_NumberAudioSource.get();
}

void AudioService::PlaySoundEffect(const std::shared_ptr<eng::AudioClip>& clip,
                                   eng::AudioSource* source, bool playOneShot, float volume) {
    if (!clip) {
        LogHub::Warn("Audio clip is null");
        return;
    }
    // The predicate is tested before the call because calling an empty std::function throws.
    if (IsSoundOn && !IsSoundOn()) return;
    if (!source) return;
    if (playOneShot) {
        // The level goes with this one shot, so the source's own volume stays untouched. The other
        // path below replaces the source's clip and volume.
        source->PlayOneShot(clip, SoundEffectVolume * volume);
        return;
    }
    if (!source->gameObject().activeInHierarchy()) return;
    source->SetClip(clip);
    source->SetVolume(SoundEffectVolume * volume);
    source->Play();
}

void AudioService::PlaySoundEffect(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
    PlaySoundEffect(clip, defaultAudioSource(), true, volume);
}

void AudioService::PlaySoundEffect(const std::string& name) {
    PlaySoundEffect(audioClipPool.GetAudioClip(name), defaultAudioSource(), true, 1.0f);
}

void AudioService::PlaySoundEffect(const std::string& name, eng::AudioSource* source,
                                   bool playOneShot) {
    PlaySoundEffect(audioClipPool.GetAudioClip(name), source, playOneShot, 1.0f);
}

void AudioService::PlayNumberChangeSound(eng::SceneObject* obj, const std::string& name) {
    if (!obj) return;
    // Further requests from the owner only raise the count, so the sound does not restart and
    // needs as many stops as starts.
    if (registeredDialogObj && registeredDialogObj.get() == obj) {
        ++numberSoundCount;
        return;
    }
    // A new owner takes over at once. The old watcher must end first, or it would silence the new
    // sound when the previous owner is destroyed.
    if (watchRoutine_) StopRoutine(watchRoutine_);
    watchRoutine_ = {};
    registeredDialogObj = obj;
    numberSoundCount = 1;
    eng::AudioSource* source = numberAudioSource();
    // StopNumberChangeSound switches looping off on this same source, so it has to be switched on
    // again for each new run.
    source->SetLoop(true);
    PlaySoundEffect(audioClipPool.GetAudioClip(name), source, false, 1.0f);
    watchRoutine_ = StartRoutine(WaitForDialogToClose(obj));
}

void AudioService::StopNumberChangeSound(eng::SceneObject* obj) {
    if (!obj || !registeredDialogObj || registeredDialogObj.get() != obj) return;
    // Calls from an object that is not the owner were turned away above, so they cannot lower
    // someone else's count.
    numberSoundCount = std::max(numberSoundCount - 1, 0);
    if (numberSoundCount == 0) {
        if (m_NumberAudioSource) m_NumberAudioSource->SetLoop(false);
        // Releasing the owner lets a request in the same frame start afresh. Otherwise the watcher
        // sees the count of 0 and stops the source.
        registeredDialogObj.Reset();
    }
}

void AudioService::StopAllNumberChangeSounds() {
    if (watchRoutine_) StopRoutine(watchRoutine_);
    watchRoutine_ = {};
    numberSoundCount = 0;
    if (m_NumberAudioSource) {
        m_NumberAudioSource->SetLoop(false);
        m_NumberAudioSource->Stop();
    }
    registeredDialogObj.Reset();
}

eng::Routine AudioService::WaitForDialogToClose(eng::Ref<eng::SceneObject> obj) {
    while (obj && numberSoundCount > 0)
        co_await eng::NextFrame();
    // The handle is cleared first so that StopAllNumberChangeSounds does not try to stop the
    // routine it is being called from.
    watchRoutine_ = {};
    StopAllNumberChangeSounds();
}

}  // namespace runmat
