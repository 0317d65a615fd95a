#pragma once
// A burst of dust and sparks where a racing object goes over the belt's
// drop edge. It listens to the trigger behind the belt; the first time a
// RunmatObject enters it (again only after `rearmSeconds`), the next effect
// of the pool the scene built moves to the edge line, across from the
// object, and emits.
// The pool's particle systems are prewarmed and draw from fixed seeds of
// their own, so a burst allocates nothing and never changes the race.

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Collider;
class ParticleSystem;
class SceneObject;
}  // namespace eng

namespace runmat {

class RunmatObject;
class TriggerEvents;

class FallBurst : public eng::Behaviour {
  public:
    struct Emission {
        eng::ParticleSystem* system = nullptr;
        int count = 0;  // particles per burst
    };
    // One effect: an object carrying the systems that play together.
    struct Effect {
        eng::SceneObject* root = nullptr;
        std::vector<Emission> emissions;
    };

    TriggerEvents* trigger = nullptr;
    // Where bursts start: a line across the belt at height edgeY and depth
    // edgeZ (at or just inside the drop end), from -halfWidth to +halfWidth.
    float edgeY = 0.0f;
    float edgeZ = 0.0f;
    float halfWidth = 6.0f;
    float rearmSeconds = 3.0f;
    std::vector<Effect> pool;

    // Plays the next effect at a world point.
    void Burst(eng::Vec3 where);
    int burstCount() const { return bursts_; }

    void Start() override;
    void OnDestroy() override;

  private:
    struct Recent {
        eng::Ref<RunmatObject> object;
        double time = 0.0;
    };
    void OnEnter(eng::Collider& collider);
    bool SeenLately(const RunmatObject* object, double now) const;

    eng::Connection enterConnection_;
    std::array<Recent, 16> recent_{};
    std::size_t nextRecent_ = 0;
    std::size_t nextEffect_ = 0;
    int bursts_ = 0;
};

}  // namespace runmat
