#pragma once
// A misc object of a bonus race: a RunmatObject that pushes itself forward
// while it may move and spins a visual child while the belt runs.

#include <string>

#include "race/objects/RunmatObject.h"

namespace runmat {

class RoundRunmatObject : public RunmatObject {
  public:
    bool updateRotation = true;
    bool canMove = false;
    std::string displayName;
    eng::Vec3 force{0.0f};
    eng::Transform* childToRotate = nullptr;
    eng::Vec3 rotateVector{0.0f};

    const std::string& ToString() const { return displayName; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};

}  // namespace runmat
