#pragma once
// The cloud of coins that flies into the top bar's coin icon on a gain: at
// most maxParticles coins leave over one duration and the attractor brings
// each one home at the end of its life. Silent and still when sound is off
// or a cloud is already flying.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioClip;
class ParticleSystem;
class RectTransform;
}  // namespace eng

namespace runmat {

class ParticleAttractor;

class CurrencyParticleCloud : public eng::Behaviour {
  public:
    static constexpr int maxParticles = 30;

    // Scene-editor fields.
    eng::ParticleSystem* m_ParticleSystem = nullptr;
    ParticleAttractor* particleAttractor = nullptr;
    std::shared_ptr<eng::AudioClip> audioClip;

    // The system's duration plus its shortest start lifetime: when the last
    // coin has landed.
    float duration() const;
    void PlayParticles(std::int64_t numParticles, eng::RectTransform* targetTransform,
                       std::function<void()> onParticlesReachedTarget);

  private:
    eng::Routine PlayThenCall(std::function<void()> callback);
};

}  // namespace runmat
