#pragma once
// Keeps the race camera's target group on the race objects: SetTargets puts
// one member per object in the group, and every frame the members still on
// the belt are re-weighted (the player's lone object 0.7 against 0.3, equal
// weights when equalRatioNum were on the belt, else by position along the
// belt); members that left the belt drop to weight 0 for good.

#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class TargetGroup;
class Transform;
}  // namespace eng

namespace runmat {

class Runmat;

class CameraTargetUpdater : public eng::Behaviour {
  public:
    eng::TargetGroup* targetGroup = nullptr;
    int equalRatioNum = 2;
    float radius = 2.0f;
    Runmat* runmat = nullptr;
    int lastAmountInBounds = 99;
    // A copy of the player objects the caller named: a round that registered
    // them may be gone before the next round registers its own.
    const std::vector<eng::Transform*>* playerObjects = nullptr;
    int lastPlayerIndex = -1;
    int playerObjectsInBounds = 0;

    void SetTargets(const std::vector<eng::Transform*>& objects,
                    const std::vector<eng::Transform*>& players);
    void UpdateWeightForTransform(const eng::Transform* t, float newWeight);
    void ClearTargets();

    void Start() override;
    void Update() override;

  private:
    std::vector<eng::Transform*> ownedPlayers_;
};

}  // namespace runmat
