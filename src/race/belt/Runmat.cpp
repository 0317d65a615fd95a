/*
 * Drives bodies and the surface texture from one shared value, forceMultiplier. The speed-up
 * routine writes it once per frame, while FixedUpdate and the trigger callback read it at physics
 * steps. InitWithSettings has to come before IncreaseSpeed, which otherwise only logs an error.
 * The body list holds references that may die, and FixedUpdate removes those as it goes.
 */
#include "race/belt/Runmat.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "race/belt/TriggerEvents.h"
#include "race/belt/TriggerPush.h"

namespace runmat {

Runmat::Runmat() {
    toApplyForceTo.reserve(5);
}

float Runmat::MaxSpeed() const {
    if (!settings) throw std::logic_error("Runmat has no settings; MaxSpeed is unknown");
    return settings->speedIncreaseCurve.Evaluate(1.0f);
}

float Runmat::SpeedRatio() const {
    const float max = MaxSpeed();
    return max == 0.0f ? 0.0f : forceMultiplier / max;
}

void Runmat::IncreaseSpeed() {
    if (!settings) {
        eng::Log::Error("Runmat.IncreaseSpeed called without settings");
        return;
    }
    // A second routine would write forceMultiplier alongside the first, so a running one is
    // stopped before the new one starts from progress 0.
    StopSpeedIncrease();
    increaseSpeedRoutine = StartRoutine(IncreaseSpeed_Routine(settings->duration));
}

void Runmat::StopSpeedIncrease() {
    if (increaseSpeedRoutine) StopRoutine(increaseSpeedRoutine);
    increaseSpeedRoutine = {};
}

// The duration is fixed at the start, but the settings are read again each frame, so a swap in
// mid-run changes the curve and not the length. With 40 seconds, a frame of 0.02 seconds adds
// 0.0005 to the progress.
eng::Routine Runmat::IncreaseSpeed_Routine(float duration) {
    float progress = 0.0f;
    while (true) {
        // A duration of 0 or less finishes the curve at once.
        progress += duration > 0.0f ? world().time().deltaTime / duration : 1.0f;
        if (settings) forceMultiplier = settings->speedIncreaseCurve.Evaluate(progress);
        co_await eng::NextFrame();
        // Checked after the wait, so the curve's last value holds for a frame before the end is
        // announced.
        if (progress >= 1.0f) break;
    }
    // Cleared before the event, so a handler that calls IncreaseSpeed or StopSpeedIncrease does
    // not try to stop the routine that is raising it.
    increaseSpeedRoutine = {};
    if (!onRaceTimerEnd.empty()) onRaceTimerEnd.Raise();
}

// Keeps the list free of duplicates; a body listed twice would be pushed twice per step.
void Runmat::AddRigidbody(eng::Rigidbody* rb) {
    if (rb && !HasRigidbody(rb)) toApplyForceTo.emplace_back(rb);
}

void Runmat::RemoveRigidbody(eng::Rigidbody* rb) {
    auto it = std::find(toApplyForceTo.begin(), toApplyForceTo.end(), rb);
    if (it != toApplyForceTo.end()) toApplyForceTo.erase(it);
}

bool Runmat::HasRigidbody(eng::Rigidbody* rb) const {
    return std::find(toApplyForceTo.begin(), toApplyForceTo.end(), rb) != toApplyForceTo.end();
}

TriggerEvents* Runmat::GetRandomTrigger() const {
    if (autoBoostTriggers.empty()) {
        eng::Log::Error("Runmat has no boost triggers to hand out");
        return nullptr;
    }
    return autoBoostTriggers[static_cast<std::size_t>(
        eng::Random::Range(0, static_cast<int>(autoBoostTriggers.size())))];
}

bool Runmat::IsInRunmatBounds(const eng::Transform& t) const {
    return bounds.Contains(t.position());
}

// Position along z only: with bounds from -10 to 30, z = 0 gives 0.25. Bounds without depth give
// 0, which avoids a division by zero.
float Runmat::GetPositionRatio(const eng::Transform& t) const {
    const float lo = bounds.min().z, hi = bounds.max().z;
    if (hi <= lo) return 0.0f;
    return std::clamp((t.position().z - lo) / (hi - lo), 0.0f, 1.0f);
}

void Runmat::SetRunmatTexture(std::shared_ptr<eng::Texture> texture) {
    if (!meshRenderer) {
        eng::Log::Error("Runmat has no surface renderer for its track texture");
        return;
    }
    meshRenderer->material().mainTexture = std::move(texture);
}

float Runmat::GetMultiplier() const {
    return settings ? settings->materialScrollMultiplier : 1.0f;
}

// Drops whole units and keeps the sign: 2.25 becomes 0.25 and -1.25 becomes -0.25, while values
// from -1 to 1 pass unchanged.
float Runmat::FixOffset(float v) {
    float a = v < -1.0f ? -v : v;
    if (a > 1.0f) a = a - std::floor(a);
    return v < -1.0f ? -a : a;
}

void Runmat::Start() {
    if (trigger) {
        stayConnection_ =
            trigger->TriggerStayEvent.Connect([this](eng::Collider& c) { OnStayInTrigger(c); });
    }
    // Read once, so the belt's bounds do not follow a collider that moves later.
    if (boundsCollider) bounds = boundsCollider->bounds();
}

void Runmat::OnDestroy() {
    stayConnection_.Disconnect();
    onRaceTimerEnd.Clear();
    objectHit.Clear();
}

void Runmat::OnStayInTrigger(eng::Collider& other) {
    if (eng::Rigidbody* rb = other.attachedRigidbody())
        rb->AddForce(force * forceMultiplier * world().time().fixedDeltaTime, forceMode);
}

void Runmat::FixedUpdate() {
    const float dt = world().time().fixedDeltaTime;
    // Goes backwards because erasing shifts the later entries down, and those have already been
    // handled.
    for (int i = static_cast<int>(toApplyForceTo.size()) - 1; i >= 0; --i) {
        auto& rb = toApplyForceTo[static_cast<std::size_t>(i)];
        if (rb && !rb->destroyRequested()) {
            rb->AddForce(force * forceMultiplier * dt, forceMode);
        } else {
            toApplyForceTo.erase(toApplyForceTo.begin() + i);
        }
    }
    if (meshRenderer) {
        eng::Material& m = meshRenderer->material();
        const float k = dt * forceMultiplier * GetMultiplier();
        m.mainTextureOffset.x = FixOffset(m.mainTextureOffset.x + k * materialScroll.x);
        m.mainTextureOffset.y = FixOffset(m.mainTextureOffset.y + k * materialScroll.y);
    }
    // The front push is only on or off; it does not grow with the belt's speed.
    if (frontTriggerPush) frontTriggerPush->multiplier = forceMultiplier > 0.0f ? 1.0f : 0.0f;
}

}  // namespace runmat
