/*
 * Lays children out in a grid of equal cells. CellCounts settles the columns and rows,
 * PreferredSize turns them into a size, and ApplyLayout shrinks them to the cells in use, aligns
 * that block and places each child by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

// Clamping both counts to 1 keeps the divisions valid, and an empty group counts as one child. The
// other count is rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    n = std::max(n, 1);
    int count = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = (n + columns - 1) / columns;
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
        return;
    }
    Vec2 size = rectTransform().rect().size();
    float width = size.x - padding().horizontal();
    // Columns have one gap fewer than cells, so one spacing is added to the width before dividing:
    // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit
    // from rounding down to 2. A step of zero or less cannot be divided by, so all children go in
    // one row.
    columns = cellSize_.x + spacing_.x <= 0.0f
                  ? n
                  : std::max(1, static_cast<int>(std::floor((width + spacing_.x + 0.001f) /
                                                            (cellSize_.x + spacing_.x))));
    rows = (n + columns - 1) / columns;
}

float GridLayoutGroup::PreferredSize(int axis) {
    int cols = 1, rows = 1;
    // A flexible grid fills its current width; fixed counts decide themselves.
    CellCounts(static_cast<int>(rectChildren().size()), cols, rows);
    if (axis == 0) return padding().horizontal() + cols * cellSize_.x + (cols - 1) * spacing_.x;
    return padding().vertical() + rows * cellSize_.y + (rows - 1) * spacing_.y;
}

void GridLayoutGroup::ApplyLayout() {
    auto children = rectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cols = 1, rows = 1;
    CellCounts(n, cols, rows);
    // With the horizontal axis, 2 children in a 3-column grid use 2 columns, so alignment works on
    // the cells really filled.
    int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : (n + rows - 1) / rows;
    int usedRows = startAxis == Axis::Horizontal ? (n + cols - 1) / cols : std::min(rows, n);
    if (startAxis == Axis::Vertical && constraint == Constraint::FixedColumnCount) {
        usedCols = cols;
        usedRows = (n + cols - 1) / cols;
    }
    Vec2 size = rectTransform().rect().size();
    Vec2 required(usedCols * cellSize_.x + (usedCols - 1) * spacing_.x,
                  usedRows * cellSize_.y + (usedRows - 1) * spacing_.y);
    // Spare space is shared out by the alignment factor: 80 spare at 0.5 moves the block 40 in. If
    // the block is too big, the spare is negative and the block can start before the padding.
    Vec2 start(padding().left + (size.x - padding().horizontal() - required.x) * AlignmentOnAxis(0),
               padding().top + (size.y - padding().vertical() - required.y) * AlignmentOnAxis(1));
    bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Child 3 lands in column 0, row 1 when filling rows of 3, and in column 1, row 1 when
        // filling columns of 2. The start corner then only mirrors these indices.
        int col = startAxis == Axis::Horizontal ? i % usedCols : i / usedRows;
        int row = startAxis == Axis::Horizontal ? i / usedCols : i % usedRows;
        if (right) col = usedCols - 1 - col;
        if (lower) row = usedRows - 1 - row;
        SetChildAlongAxis(*children[i], 0, start.x + col * (cellSize_.x + spacing_.x), cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + row * (cellSize_.y + spacing_.y), cellSize_.y);
    }
}

}  // namespace eng
