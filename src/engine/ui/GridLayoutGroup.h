#pragma once
// Places children in cells of one size, row by row (or column by column),
// with spacing and padding, the column or row count flexible or fixed. The
// cell block is aligned in the group by childAlignment.

#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) {
        cellSize_ = s;
        SetDirty();
    }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) {
        spacing_ = s;
        SetDirty();
    }
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    float PreferredSize(int axis) override;
    // Columns and rows used for n children in the current rectangle.
    void CellCounts(int n, int& columns, int& rows) const;

  private:
    Vec2 cellSize_{100.0f, 100.0f};
    Vec2 spacing_{0.0f};
};

}  // namespace eng
