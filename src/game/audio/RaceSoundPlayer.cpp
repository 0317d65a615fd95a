/*
 * Plays effects through the world's audio service and positioned clips as one-off sources on the
 * sounds group, at a level the overlap limiter works out from the clip, the time and the requested
 * volume.
 */
#include "game/audio/RaceSoundPlayer.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "race/context/RaceContext.h"
#include "uikit/audio/AudioService.h"

namespace runmat {

bool RaceSoundPlayer::SoundOn() const {
    return !AudioService::IsSoundOn || AudioService::IsSoundOn();
}

void RaceSoundPlayer::PlaySoundEffect(const ClipRef& clip, float volume) {
    AudioService::instance(world()).PlaySoundEffect(clip, volume);
}

void RaceSoundPlayer::PlayClipAtPoint(const ClipRef& clip, eng::Vec3 position, float volume) {
    if (!clip) return;
    eng::AudioSource::PlayClipAtPoint(world(), clip, position,
                                      overlaps_.Level(clip.get(), world().time().time, volume),
                                      sounds, kFullLevelDistance);
}

void RaceSoundPlayer::OnDestroy() {
    // Leaves the race context alone when another player has since been set as its audio.
    if (RaceContext::audio() == this) RaceContext::SetAudio(nullptr);
}

}  // namespace runmat
