/*
 * Keeps a behaviour's own flags and leaves the work to the World, which is told of enable changes
 * and runs the routines. The base entry points only set a bit in a mask when a call reaches them;
 * Handles reads the callback mask back.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/World.h"

namespace eng {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().OnEnabledChanged(*this);
}

// The base versions run only for classes that do not override them: they
// take the behaviour out of that loop for good.
void Behaviour::Update() {
    skipLoops_ |= 1u << kUpdate;
}
void Behaviour::LateUpdate() {
    skipLoops_ |= 1u << kLateUpdate;
}
void Behaviour::FixedUpdate() {
    skipLoops_ |= 1u << kFixedUpdate;
}
void Behaviour::OnTriggerEnter(Collider&) {
    skipCallbacks_ |= 1u << static_cast<unsigned>(Callback::TriggerEnter);
}
void Behaviour::OnTriggerStay(Collider&) {
    skipCallbacks_ |= 1u << static_cast<unsigned>(Callback::TriggerStay);
}
void Behaviour::OnTriggerExit(Collider&) {
    // TriggerExit has the value 2, so this sets bit 1u << 2 = 4 and Handles(TriggerExit) is false
    // from then on.
    skipCallbacks_ |= 1u << static_cast<unsigned>(Callback::TriggerExit);
}
void Behaviour::OnCollisionEnter(const Collision&) {
    skipCallbacks_ |= 1u << static_cast<unsigned>(Callback::CollisionEnter);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("a routine cannot start on '" + name() + "': the object is inactive");
        return {};
    }
    routinesStarted_ = true;
    return world().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    auto task = handle.lock();
    // A handle may come from another behaviour; the owner check leaves that one's routine running.
    if (task && task->owner() == this) task->Stop();
}

void Behaviour::StopAllRoutines() {
    // Skips the World when nothing was started since the last StopAllRoutines.
    if (!routinesStarted_) return;
    world().routines().StopAllOf(this);
    routinesStarted_ = false;
}

}  // namespace eng
