#pragma once
// A bonus race of misc objects from one collection: the player picks one
// object and wins when it is the last one left. Its rows are those of the
// collection's spawn columns.

#include <string>
#include <vector>

#include "game/rounds/BaseRound.h"

namespace runmat {

class RoundRunmatObject;

class MiscObjectRound : public BaseRound {
  public:
    RoundRunmatObject* userObject = nullptr;
    std::vector<RoundRunmatObject*> currentObjects;
    std::vector<RoundRunmatObject*> activeObjects;
    std::string collectionID;

    bool HasUserBetCorrectly(const RunmatObject* component) const override;
    void CleanRound() override;
    void ResetInUseRows() override;
    void RegisterObjectsWithCamera() override;
    std::vector<RunmatObject*> GetAllActiveObjects() const override;
    int GetObjectsLeftCount() const override { return static_cast<int>(activeObjects.size()); }
};

}  // namespace runmat
