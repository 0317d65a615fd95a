#pragma once
// A group of weighted transforms that a VirtualCamera frames. Owns only its
// member array (transform, weight, radius); members whose transform is gone
// or whose weight is 0 or less do not count. Its own transform follows the
// weighted centre every LateUpdate, so a camera may look at it like at any
// object.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"

namespace eng {

class TargetGroup : public Behaviour {
  public:
    struct Target {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 1.0f;
    };

    std::vector<Target> m_Targets;

    // No member counts.
    bool IsEmpty() const;
    // Weighted mean of the counting members' positions (the group's own
    // position when empty).
    Vec3 Position() const;
    // Smallest sphere around Position() holding every counting member's
    // sphere (0 when empty).
    float Radius() const;
    // Box around the counting members' spheres.
    Bounds BoundingBox() const;

    void LateUpdate() override;
};

}  // namespace eng
