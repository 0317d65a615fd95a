#pragma once
// The label at the top of the race view that shows the belt's current speed
// multiplier ("Belt 1.35x"), placed below the notch of the safe area. Built
// by SceneSetup on its own canvas; rewrites its text only when the shown
// value changes.

#include <functional>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
class World;
}  // namespace eng

namespace runmat {

class BeltSpeedLabel : public eng::Behaviour {
  public:
    // Where the speed comes from (the belt's multiplier); none shows "--".
    std::function<float()> speed;
    eng::Text* text = nullptr;

    // A canvas with the label, at the top of the safe area.
    static BeltSpeedLabel* Build(eng::World& world, std::function<float()> speed);

    void Update() override;

  private:
    int shown_ = -1;
};

}  // namespace runmat
