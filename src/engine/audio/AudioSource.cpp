/*
 * Plays one main clip and overlapping one-shots through backend voices while keeping its own
 * clocks. Play and PlayOneShot register the source with the AudioSystem, obtain a voice, give it
 * gain, pitch and position, then start it. From then on Advance moves the clocks, wraps or ends
 * sounds and writes the settings to the voices again, which is how a later change of volume or
 * position gets through. Disabling or destroying the source gives its voices back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace eng {

AudioBackend& AudioSource::backend() {
    return AudioSystem::Get(world()).backend();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    // Only the field changes here; the voice gets the new level at the next SyncVoice.
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    // The lower bound keeps time moving: Advance multiplies dt by pitch_, so at 0 a sound would
    // never reach its end.
    pitch_ = std::clamp(p, 0.01f, 3.0f);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) backend().SetLoop(voice_, loop);
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0.0f;
    float g = volume_;
    if (outputAudioMixerGroup) g *= outputAudioMixerGroup->EffectiveGain();
    return g;
}

void AudioSource::SyncVoice(AudioBackend::Voice voice, float scale) {
    AudioBackend& b = backend();
    b.SetGain(voice, EffectiveGain() * scale);
    b.SetPitch(voice, pitch_);
    // spatialBlend works as a switch here: from 0.5 up the voice is placed at the object, below
    // that it is heard without a position.
    b.SetPosition(voice, transform().position(), spatialBlend >= 0.5f);
    b.SetMinDistance(voice, minDistance);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem::Get(world()).AddSource(this);
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    // The state is reset before this test, so a missing or empty clip leaves the source stopped at
    // 0 instead of keeping its old state.
    if (!clip_ || clip_->samples() == 0) return;
    if (!voice_) voice_ = backend().CreateVoice();
    SyncVoice(voice_, 1.0f);
    backend().Play(voice_, clip_, 0.0f, loop_);
    playing_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    // backend() would create an AudioSystem in a world that has none, so an existing one is asked
    // for first. One-shots are not touched and run out by themselves.
    if (voice_ && world().GetSystem<AudioSystem>()) backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (voice_) backend().Pause(voice_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voice_) backend().Pause(voice_, false);
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    time_ = std::clamp(seconds, 0.0f, clip_->length());
    if (playing_ && voice_) backend().Play(voice_, clip_, time_, loop_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip || clip->samples() == 0) return;
    AudioSystem::Get(world()).AddSource(this);
    // Room for a few overlapping sounds at the first one, so that a source
    // playing one-shots all through a race grows its list once, early.
    if (oneShots_.capacity() == 0) oneShots_.reserve(8);
    AudioBackend::Voice v = backend().CreateVoice();
    oneShots_.push_back({clip, std::max(volumeScale, 0.0f), 0.0f, v});
    SyncVoice(v, oneShots_.back().scale);
    backend().Play(v, clip, 0.0f, false);
}

void AudioSource::Advance(float dt) {
    float step = dt * pitch_;
    if (playing_ && !paused_ && clip_) {
        time_ += step;
        float length = clip_->length();
        if (time_ >= length) {
            if (loop_ && length > 0.0f) {
                // The overshoot is kept so that the clock stays in step with the looping voice: a
                // 2 s clip that reaches 2.1 s goes on from 0.1 s.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
        if (voice_) SyncVoice(voice_, 1.0f);
    }
    for (auto& shot : oneShots_) {
        shot.time += step;
        // A shot that has just ended is not synced, as its voice is destroyed below in the same
        // call.
        if (shot.time < shot.clip->length()) SyncVoice(shot.voice, shot.scale);
    }
    auto& b = backend();
    std::erase_if(oneShots_, [&](const OneShot& s) {
        if (s.time < s.clip->length()) return false;
        b.DestroyVoice(s.voice);
        return true;
    });
}

void AudioSource::ReleaseVoices() {
    auto* system = world().GetSystem<AudioSystem>();
    if (system) {
        if (voice_) system->backend().DestroyVoice(voice_);
        for (auto& s : oneShots_)
            system->backend().DestroyVoice(s.voice);
    }
    // Cleared even without a system, so that a second call, such as OnDestroy after OnDisable,
    // finds no voice to destroy again.
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    AudioSystem::Get(world()).AddSource(this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    ReleaseVoices();
    if (auto* s = world().GetSystem<AudioSystem>()) s->RemoveSource(this);
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

AudioSource* AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip,
                                          Vec3 position, float volume,
                                          std::shared_ptr<AudioMixerGroup> group,
                                          float minDistance) {
    AudioSystem& system = AudioSystem::Get(world);
    AudioSource* s = system.IdlePointSource();
    if (!s) {
        SceneObject* o = world.CreateObject("One shot audio");
        s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        system.AddPointSource(s);
    }
    // A source handed out before may have been changed by its caller.
    s->transform().SetPosition(position);
    s->spatialBlend = 1.0f;
    s->minDistance = minDistance;
    s->mute = false;
    s->SetPitch(1.0f);
    s->SetLoop(false);
    s->SetVolume(volume);
    s->outputAudioMixerGroup = std::move(group);
    s->SetClip(std::move(clip));
    system.AddSource(s);
    s->Play();
    return s;
}

}  // namespace eng
