/*
 * Sets up the particle system and its attractor for one burst, then plays it. Without a callback
 * the clip sounds with the burst; with one, PlayThenCall plays the burst without the clip and
 * calls back after duration() seconds.
 */
#include "screens/mainui/CurrencyParticleCloud.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "screens/mainui/ParticleAttractor.h"
#include "uikit/audio/AudioService.h"

namespace runmat {

float CurrencyParticleCloud::duration() const {
    return m_ParticleSystem ? m_ParticleSystem->duration + m_ParticleSystem->startLifetime.min
                            : 0.0f;
}

void CurrencyParticleCloud::PlayParticles(std::int64_t numParticles,
                                          eng::RectTransform* targetTransform,
                                          std::function<void()> onParticlesReachedTarget) {
    if (!m_ParticleSystem) return;
    m_ParticleSystem->Stop();
    // The minimum is taken in 64 bits before the cast, so a huge gain cannot overflow int: 500
    // coins become 30, and over a duration of 1.5 seconds the rate is 20 per second.
    const int count = static_cast<int>(std::min<std::int64_t>(maxParticles, numParticles));
    if (particleAttractor && targetTransform) {
        const eng::Vec3 at = targetTransform->position();
        eng::Transform& t = particleAttractor->transform();
        // Only x and y follow the target; the attractor keeps its own depth.
        t.SetPosition({at.x, at.y, t.position().z});
    }
    m_ParticleSystem->maxParticles = count;
    m_ParticleSystem->rateOverTime =
        m_ParticleSystem->duration > 0.0f ? count / m_ParticleSystem->duration : 0.0f;
    const PlayerSave* save = PlayerSaveStore::Save();
    if (m_ParticleSystem->isPlaying() || !save || !save->soundOn) return;
    if (onParticlesReachedTarget) {
        StartRoutine(PlayThenCall(std::move(onParticlesReachedTarget)));
        return;
    }
    if (audioClip) AudioService::instance(world()).PlaySoundEffect(audioClip, 0.5f);
    m_ParticleSystem->Play();
}

// The callback is taken by value so that the coroutine owns it across the wait, after
// PlayParticles has returned.
eng::Routine CurrencyParticleCloud::PlayThenCall(std::function<void()> callback) {
    m_ParticleSystem->Play();
    co_await eng::Wait(duration());
    callback();
}

}  // namespace runmat
