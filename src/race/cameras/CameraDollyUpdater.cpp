/*
 * Runs a one-shot camera move as a routine that writes the dolly's path position each frame. The
 * dollying flag stays set after the move ends, so later TryUpdateDolly calls do nothing until
 * ResetPosition clears it. The dolly is looked up again on use if Start did not find one.
 */
#include "race/cameras/CameraDollyUpdater.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/rig/TrackedDolly.h"
#include "engine/rig/VirtualCamera.h"

namespace runmat {

void CameraDollyUpdater::Start() {
    if (camera && !dollyComp) dollyComp = camera->GetTrackedDolly();
}

void CameraDollyUpdater::TryUpdateDolly(int value) {
    // With a threshold of 2, a value of 3 is ignored and 2 starts the move.
    if (dollying || threshold < value) return;
    StopMove();
    dollying = true;
    if (!dollyComp && camera) dollyComp = camera->GetTrackedDolly();
    dollyRoutine = StartRoutine(Dolly_Routine());
}

void CameraDollyUpdater::ResetPosition() {
    StopMove();
    dollying = false;
    SetDollyPosition(0.0f);
}

void CameraDollyUpdater::SetDollyPosition(float dollyPosition) {
    if (!dollyComp && camera) dollyComp = camera->GetTrackedDolly();
    if (dollyComp) dollyComp->m_PathPosition = dollyPosition;
}

void CameraDollyUpdater::StopMove() {
    if (dollyRoutine) StopRoutine(dollyRoutine);
    dollyRoutine = {};
}

eng::Routine CameraDollyUpdater::Dolly_Routine() {
    float t = 0.0f;
    while (true) {
        t += dollyDuration > 0.0f ? world().time().deltaTime / dollyDuration : 1.0f;
        // The clamp stops a long last frame from overshooting the range.
        SetDollyPosition(dollyRange.x + (dollyRange.y - dollyRange.x) * std::clamp(t, 0.0f, 1.0f));
        co_await eng::NextFrame();
        if (t >= 1.0f) break;
    }
    SetDollyPosition(dollyRange.y);
    dollyRoutine = {};
}

}  // namespace runmat
