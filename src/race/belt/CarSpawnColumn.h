#pragma once
// One column of the spawn grid on the belt: its rows (spawn transforms, row
// 0 first), which team's cars it takes in team races, and which rows are
// occupied. Placement takes the lowest free row of a column.

#include <vector>

#include "engine/core/Behaviour.h"
#include "race/objects/Team.h"

namespace eng {
class Transform;
}

namespace runmat {

class CarSpawnColumn : public eng::Behaviour {
  public:
    Team teamPreference = Team::Player;
    std::vector<eng::Transform*> rows;
    std::vector<bool> rowsOccupied;

    bool AnyFree() const { return anyFree_; }
    int FreeRow() const { return freeRow_; }
    int MaxRows() const { return static_cast<int>(rows.size()); }
    int RowAmount() const { return static_cast<int>(rows.size()); }

    // Marks the row occupied and returns its transform; nullptr (and an
    // error) for a row the column does not have.
    eng::Transform* GetRowTransform(int row);
    void SetRowOccupied(int row);
    bool IsRowOccupied(int row) const;
    void ClearRowOccupation();

    void Awake() override;

  private:
    bool Valid(int row) const { return row >= 0 && row < RowAmount(); }
    bool anyFree_ = true;
    int freeRow_ = 0;
};

}  // namespace runmat
