#include "race/objects/WheelVisual.h"

#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace runmat {

void WheelVisual::LateUpdate() {
    if (!wheel || !mesh) return;
    eng::Vec3 p;
    eng::Quat q;
    wheel->GetWorldPose(p, q);
    mesh->SetPose(p, q);
}

}  // namespace runmat
