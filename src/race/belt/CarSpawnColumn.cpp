/*
 * Tracks which rows of a column are taken and caches the lowest free one, so AnyFree and FreeRow
 * need no search. SetRowOccupied refreshes that cache, and GetRowTransform goes through it, so
 * asking for a transform also claims the row.
 */
#include "race/belt/CarSpawnColumn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace runmat {

void CarSpawnColumn::Awake() {
    rowsOccupied.assign(rows.size(), false);
    freeRow_ = 0;
    anyFree_ = true;
}

void CarSpawnColumn::SetRowOccupied(int row) {
    if (!Valid(row)) {
        eng::Log::Error("CarSpawnColumn '" + gameObject().name() + "' has no row " +
                        std::to_string(row));
        return;
    }
    // rows is public and may have grown since Awake; added rows start out free.
    rowsOccupied.resize(rows.size(), false);
    rowsOccupied[static_cast<std::size_t>(row)] = true;
    anyFree_ = false;
    // A full column leaves freeRow_ one past the last row, so check AnyFree before using FreeRow.
    freeRow_ = RowAmount();
    for (int i = 0; i < RowAmount(); ++i) {
        if (!rowsOccupied[static_cast<std::size_t>(i)]) {
            freeRow_ = i;
            anyFree_ = true;
            break;
        }
    }
}

eng::Transform* CarSpawnColumn::GetRowTransform(int row) {
    if (!Valid(row)) {
        eng::Log::Error("CarSpawnColumn '" + gameObject().name() + "' has no row " +
                        std::to_string(row));
        return nullptr;
    }
    SetRowOccupied(row);
    return rows[static_cast<std::size_t>(row)];
}

bool CarSpawnColumn::IsRowOccupied(int row) const {
    return Valid(row) && row < static_cast<int>(rowsOccupied.size()) &&
           rowsOccupied[static_cast<std::size_t>(row)];
}

void CarSpawnColumn::ClearRowOccupation() {
    rowsOccupied.assign(rows.size(), false);
    freeRow_ = 0;
    anyFree_ = true;
}

}  // namespace runmat
