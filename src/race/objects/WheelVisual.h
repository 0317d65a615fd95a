#pragma once
// Puts a wheel's visible mesh where its WheelCollider says the wheel is
// (suspension travel, steering and spin), once per frame after the updates.

#include "engine/core/Behaviour.h"

namespace eng {
class Transform;
class WheelCollider;
}  // namespace eng

namespace runmat {

class WheelVisual : public eng::Behaviour {
  public:
    eng::WheelCollider* wheel = nullptr;
    eng::Transform* mesh = nullptr;

    void LateUpdate() override;
};

}  // namespace runmat
