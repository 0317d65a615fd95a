/*
 * Plays a randomly drawn clip as a one shot at full level on the shared AudioService's default
 * source. An empty list is silent and creates no service.
 */
#include "uikit/audio/SoundEffectController2D.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "uikit/audio/AudioService.h"

namespace runmat {

void SoundEffectController2D::PlaySound() {
    if (audioClipsToPlay.empty()) return;
    int index = eng::Random::Range(0, static_cast<int>(audioClipsToPlay.size()) - 1);
    AudioService& service = AudioService::instance(world());
    service.PlaySoundEffect(audioClipsToPlay[index], service.defaultAudioSource(), true, 1.0f);
}

}  // namespace runmat
