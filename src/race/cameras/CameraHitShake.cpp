/*
 * Turns belt hits into camera shake: Start subscribes to the belt, OnHit filters out hits that
 * should not count, and TraumaFor scales the rest by impulse. Without a belt at Start nothing is
 * connected.
 */
#include "race/cameras/CameraHitShake.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/rig/CameraShake.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"
#include "race/objects/RunmatObject.h"

namespace runmat {

// With the default values an impulse of 1850 is halfway, so it gives 0.45 + 0.55 * 0.5 = 0.725.
float CameraHitShake::TraumaFor(float impulse) const {
    if (impulse < minImpulse) return 0.0f;
    const float span = fullImpulse - minImpulse;
    // If both limits are equal, any impulse that reaches them gives full trauma.
    const float t = span > 0.0f ? std::min(1.0f, (impulse - minImpulse) / span) : 1.0f;
    return minTrauma + (1.0f - minTrauma) * t;
}

void CameraHitShake::Start() {
    if (Runmat* belt = RaceContext::runmat())
        hitConnection_ = belt->objectHit.Connect(
            [this](RunmatObject& o, const eng::Collision& c) { OnHit(o, c); });
}

void CameraHitShake::OnDestroy() {
    hitConnection_.Disconnect();
}

void CameraHitShake::OnHit(const RunmatObject& object, const eng::Collision& hit) {
    if (!shake || !isActiveAndEnabled()) return;
    if (!object.runmat || !object.runmat->IsInRunmatBounds(object.transform())) return;
    if (const float trauma = TraumaFor(hit.impulse); trauma > 0.0f) shake->AddTrauma(trauma);
}

}  // namespace runmat
