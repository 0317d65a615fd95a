/*
 * Turns trigger entries into pooled particle bursts. Start prewarms the pool and subscribes;
 * OnEnter finds the RunmatObject above the collider, drops repeats through a small ring of recent
 * objects, and gives Burst a point on the edge line. Burst takes the pool's effects in rotation.
 * OnDestroy ends the subscription, whose callback captures this.
 */
#include "race/effects/FallBurst.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "race/belt/TriggerEvents.h"
#include "race/objects/RunmatObject.h"

namespace runmat {

void FallBurst::Start() {
    for (Effect& effect : pool)
        for (const Emission& e : effect.emissions)
            e.system->Prewarm();
    if (trigger)
        enterConnection_ =
            trigger->TriggerEnterEvent.Connect([this](eng::Collider& c) { OnEnter(c); });
}

void FallBurst::OnDestroy() {
    enterConnection_.Disconnect();
}

bool FallBurst::SeenLately(const RunmatObject* object, double now) const {
    return std::any_of(recent_.begin(), recent_.end(), [&](const Recent& r) {
        return r.object.get() == object && now - r.time < rearmSeconds;
    });
}

void FallBurst::OnEnter(eng::Collider& collider) {
    auto* object = collider.gameObject().GetComponentInParent<RunmatObject>();
    if (!object || !isActiveAndEnabled()) return;
    const double now = world().time().time;
    if (SeenLately(object, now)) return;
    // Only accepted entries are recorded, so repeats do not extend the wait: with rearmSeconds at
    // 3, an entry at 10 s lets the next one through at 13 s. The seventeenth record overwrites the
    // oldest.
    recent_[nextRecent_] = {object, now};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    const float x = std::clamp(object->transform().position().x, -halfWidth, halfWidth);
    Burst({x, edgeY, edgeZ});
}

void FallBurst::Burst(eng::Vec3 where) {
    if (pool.empty()) return;
    Effect& effect = pool[nextEffect_];
    nextEffect_ = (nextEffect_ + 1) % pool.size();
    ++bursts_;
    if (effect.root) effect.root->transform().SetPosition(where);
    for (const Emission& e : effect.emissions)
        e.system->Emit(e.count);
}

}  // namespace runmat
