#include "race/objects/WheelVisual.h"

#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace runmat {

void WheelVisual::LateUpdate() {
    if (!wheel || !mesh) return;
    eng::Vec3 p;
    eng::Quat q;
    // Under the wheel's own object (the usual rig) the local pose is exact
    // and needs no world transforms.
    if (mesh->parent() == &wheel->transform()) {
        wheel->GetLocalPose(p, q);
        mesh->SetLocalPose(p, q);
        return;
    }
    wheel->GetWorldPose(p, q);
    mesh->SetPose(p, q);
}

}  // namespace runmat
