#pragma once
// Development aid: when the E key goes down, every car whose colliders a
// sphere of `radius` around the object touches gets an explosion force of
// `force` from the object's position. The key comes from KeyDown, which the
// platform layer sets (no key ever goes down without it).

#include <functional>

#include "engine/core/Behaviour.h"

namespace runmat {

class Explosion : public eng::Behaviour {
  public:
    float force = 1.0f;
    float radius = 1.0f;

    // Whether a key (a lower-case letter) went down this frame.
    static void SetKeyDownQuery(std::function<bool(char)> query);
    static bool KeyDown(char key);

    void Update() override;
    void Explode();
};

}  // namespace runmat
