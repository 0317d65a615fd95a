/*
 * Alternates between two sources so that a new clip can start while the old one is still heard.
 * PlayAudio picks the other source, starts it, sets up the fades and then makes it current; Stop,
 * IsPlaying and FadeToVolume act on the current source alone. Init must come first, since until
 * then both slots are empty and play requests do nothing.
 */
#include "uikit/audio/MusicPlayer.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/World.h"

namespace runmat {

void MusicPlayer::Init() {
    audioSources = {audioSource1, audioSource2};
}

int MusicPlayer::sourceCount() const {
    return audioSources[1] ? 2 : audioSources[0] ? 1 : 0;
}

eng::AudioSource* MusicPlayer::Current() const {
    // The index is a public field, so it is checked before it is used on the array.
    if (currentAudioSourceIndex < 0 || currentAudioSourceIndex >= 2) return nullptr;
    return audioSources[currentAudioSourceIndex].get();
}

void MusicPlayer::PlayGameMusic() {
    PlayAudio(gameMusicClip, true);
    if (eng::AudioSource* s = Current()) musicVolume = s->volume();
}

bool MusicPlayer::IsPlaying(const std::shared_ptr<eng::AudioClip>& clip) const {
    eng::AudioSource* s = Current();
    return s && s->isPlaying() && s->clip() == clip;
}

void MusicPlayer::PlayAudio(const std::shared_ptr<eng::AudioClip>& clip, bool loop) {
    // Asking for the clip that is already playing leaves it running without a restart, and the
    // loop argument is then ignored.
    if (IsPlaying(clip)) return;
    int count = sourceCount();
    if (count == 0) return;
    // With both sources set, the index goes 0, 1, 0 and so on, so the first clip after the default
    // index of 0 plays on audioSource2.
    int next = (currentAudioSourceIndex + 1) % count;
    if (next == currentAudioSourceIndex) return;
    eng::AudioSource* nextSource = audioSources[next].get();
    eng::AudioSource* current = Current();
    if (!nextSource) return;
    nextSource->Stop();
    nextSource->SetLoop(loop);
    nextSource->SetClip(clip);
    nextSource->Play();
    if (current && current->isPlaying()) {
        // The volume must be 0 before FadeVolume is called for this source, because the fade
        // measures its distance from the volume it finds.
        nextSource->SetVolume(0.0f);
        FadeVolume(currentAudioSourceIndex, 0.0f);
        FadeVolume(next, volumeMultiplier);
    } else {
        nextSource->SetVolume(volumeMultiplier);
    }
    // Updated last, as the fade-out above still needs the index of the outgoing source.
    currentAudioSourceIndex = next;
}

void MusicPlayer::Stop() {
    if (eng::AudioSource* s = Current()) s->Stop();
}

void MusicPlayer::FadeVolume(int index, float endVolume) {
    std::string tag = "MusicFade" + std::to_string(index);
    // The tag holds the slot index, so a new fade replaces only the one on the same slot. This
    // comes before the early returns, so an old fade ends even when the volume already matches.
    eng::Tween::Kill(world(), tag);
    if (index < 0 || index >= 2 || !audioSources[index]) return;
    eng::Ref<eng::AudioSource> source = audioSources[index];
    float v = source->volume();
    if (v == endVolume) return;
    float duration = std::abs(v - endVolume) / (timeToFadeVolume * volumeMultiplier);
    eng::Tween::To(
        world(), [source] { return source ? source->volume() : 0.0f; },
        [source](float x) {
            if (source) source->SetVolume(x);
        },
        endVolume, duration)
        .SetEase(eng::Ease::Linear)
        .SetTag(tag)
        .SetTarget(source.get())
        .OnComplete([source] {
            // A source that has faded to silence is stopped, while one that has faded in plays on.
            if (source && source->volume() <= 0.0f) source->Stop();
        });
}

void MusicPlayer::FadeToVolume(float target, float duration) {
    eng::Tween::Kill(world(), "FadeToVol");
    // The source is fixed here, so a later switch of tracks does not move this fade to the new
    // source.
    eng::Ref<eng::AudioSource> source = Current();
    if (!source) return;
    eng::Tween::To(
        world(), [source] { return source ? source->volume() : 0.0f; },
        [source](float x) {
            if (source) source->SetVolume(x);
        },
        target, duration)
        .SetEase(eng::Ease::Linear)
        .SetTag("FadeToVol")
        .SetTarget(source.get());
}

}  // namespace runmat
