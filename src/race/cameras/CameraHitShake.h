#pragma once
// Shakes the race camera on big hits: it listens to the belt's objectHit
// and gives the camera's shake trauma for a hit of an object on the belt
// whose contact impulse reaches minImpulse, from minTrauma there up to 1 at
// fullImpulse (a fallen car landing on the hall floor shakes nothing). It only
// reads the hits, so the race runs the same with or without it; switching
// the shake off (CameraShake::SetEnabled) stills the camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace eng {
class CameraShake;
struct Collision;
}  // namespace eng

namespace runmat {

class RunmatObject;

class CameraHitShake : public eng::Behaviour {
  public:
    eng::CameraShake* shake = nullptr;
    float minImpulse = 1200.0f;  // N*s
    float fullImpulse = 2500.0f;
    float minTrauma = 0.45f;

    // The trauma a hit of this impulse gives: 0 below minImpulse.
    float TraumaFor(float impulse) const;

    void Start() override;
    void OnDestroy() override;

  private:
    void OnHit(const RunmatObject& object, const eng::Collision& hit);

    eng::Connection hitConnection_;
};

}  // namespace runmat
