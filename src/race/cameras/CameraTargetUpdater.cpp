/*
 * Weights the members of a camera target group each frame by where they are on the belt.
 * SetTargets fills the group, and Update then drops members that leave the bounds and counts those
 * that remain. The counts of one frame choose the weighting of the next.
 */
#include "race/cameras/CameraTargetUpdater.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/rig/TargetGroup.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"

namespace runmat {

void CameraTargetUpdater::Start() {
    runmat = RaceContext::runmat();
}

void CameraTargetUpdater::SetTargets(const std::vector<eng::Transform*>& objects,
                                     const std::vector<eng::Transform*>& players) {
    // Copied so that playerObjects stays valid after the caller's list is gone.
    ownedPlayers_ = players;
    playerObjects = &ownedPlayers_;
    if (!targetGroup) return;
    targetGroup->m_Targets.clear();
    for (eng::Transform* t : objects)
        targetGroup->m_Targets.push_back({t, 1.0f, radius});
}

void CameraTargetUpdater::UpdateWeightForTransform(const eng::Transform* t, float newWeight) {
    if (!targetGroup) return;
    for (auto& member : targetGroup->m_Targets) {
        if (member.target.get() == t) {
            member.weight = newWeight;
            return;
        }
    }
}

void CameraTargetUpdater::ClearTargets() {
    ownedPlayers_.clear();
}

void CameraTargetUpdater::Update() {
    if (!targetGroup || !runmat) return;
    const int p = playerObjectsInBounds;
    const int a = lastAmountInBounds;
    playerObjectsInBounds = 0;
    lastAmountInBounds = 0;
    auto& members = targetGroup->m_Targets;
    for (std::size_t j = 0; j < members.size(); ++j) {
        auto& m = members[j];
        if (!m.target || m.weight <= 0.0f) continue;
        const eng::Transform& t = *m.target;
        if (!runmat->IsInRunmatBounds(t)) {
            // A weight of 0 takes the member out: Update skips it until SetTargets or
            // UpdateWeightForTransform gives it a positive weight.
            m.weight = 0.0f;
            continue;
        }
        ++lastAmountInBounds;
        // With one player object left, it gets 0.7 and the others 0.3 each.
        if (p == 1) {
            m.weight = static_cast<int>(j) == lastPlayerIndex ? 0.7f : 0.3f;
        } else if (a == equalRatioNum) {
            m.weight = 1.0f;
        } else {
            m.weight = runmat->GetPositionRatio(t);
        }
        const bool isPlayer =
            playerObjects &&
            std::find(playerObjects->begin(), playerObjects->end(), &t) != playerObjects->end();
        if (isPlayer) {
            ++playerObjectsInBounds;
            // When one of two players leaves, p is still 2 in that frame, so the remaining one is
            // recorded here and favoured from the next frame on.
            if (p != 1) lastPlayerIndex = static_cast<int>(j);
        }
    }
}

}  // namespace runmat
