#pragma once
// The belt's speed read-out on the race screens: "12.50km" and a bar filled
// by the speed over the belt's top speed, refreshed every frame.

#include "engine/core/Behaviour.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace runmat {

class Runmat;

class RunmatSpeedDisplay : public eng::Behaviour {
  public:
    eng::Text* currentRunmatSpeed = nullptr;
    eng::Image* runmatSlider = nullptr;
    Runmat* runmat = nullptr;
    float maxValue = 0.0f;

    void Init(Runmat* belt);
    void SetRunmatSpeed(float speed);
    // After the frame's routines, so the belt's speed-up of this frame shows.
    void LateUpdate() override;

  private:
    float shown_ = -1.0f;
};

}  // namespace runmat
