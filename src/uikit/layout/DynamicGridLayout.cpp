/*
 * Turns a rectangle size and a child count into a cell size, and with fitToSize also into side
 * padding. LateUpdate compares both inputs with the values stored at the last refresh and calls
 * UpdateGrid, which picks one of two mirrored fits by fitMode. Each fit settles the padding first,
 * because the cell size is what remains after padding and spacing are taken off. Awake must have
 * found the rectangle and the grid component before either fit runs, since the fits dereference
 * both without a check.
 */
#include "uikit/layout/DynamicGridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/LayoutElement.h"

namespace runmat {

void DynamicGridLayout::Awake() {
    rectTransform_ = dynamic_cast<eng::RectTransform*>(&transform());
    m_GridLayout = GetComponent<eng::GridLayoutGroup>();
}

void DynamicGridLayout::UpdateGrid() {
    // The count is a divisor in both fits, so zero or a negative number becomes 1 here. Calling a
    // fit directly skips this clamp as well as the null check below.
    constraintCount = std::max(constraintCount, 1);
    if (!rectTransform_ || !m_GridLayout) return;
    lastSize_ = rectTransform_->rect().size();
    if (fitMode == FitMode::FixedColumnCount)
        FitHeightToWidth();
    else if (fitMode == FitMode::FixedRowCount)
        FitWidthToHeight();
}

// Children whose LayoutElement ignores layout take no cell, so counting them could add a row that
// stays empty.
int DynamicGridLayout::GetNumberOfChildren() const {
    int n = 0;
    for (eng::Transform* c : transform().children()) {
        auto* e = c->GetComponent<eng::LayoutElement>();
        if (e && e->ignoreLayout) continue;
        ++n;
    }
    return n;
}

// Solves for the side padding at which all rows just fill the height. Example: 8 cells, 4 columns,
// aspect 1, a 400 x 150 rectangle, no spacing or padding. That makes 2 rows and G = 200, which is
// 50 too tall. G / W = 0.5 is the height lost per unit of width given up, so 100 units go, 50 on
// each side. Cells become (400 - 100) / 4 = 75, and two rows fill 150.
void DynamicGridLayout::FitHeightToWidth() {
    eng::GridLayoutGroup& grid = *m_GridLayout;
    const float C = static_cast<float>(constraintCount);
    const float a = aspectRatio;
    const eng::Vec2 size = rectTransform_->rect().size();
    const float W = size.x, H = size.y;
    eng::RectOffset pad = grid.padding();
    if (fitToSize && transform().childCount() > 0) {
        int n = GetNumberOfChildren();
        int p = 0;
        if (n > 0 && W > 0.0f) {
            float rows = std::ceil(static_cast<float>(n) / C);
            float G = a * (W / C) * rows;
            float value =
                ((G - H + (grid.spacing().y * (rows - 1.0f) + pad.top + pad.bottom)) / (G / W) -
                 grid.spacing().x * (C - 1.0f)) *
                0.5f;
            // An aspect ratio of 0 makes G / W zero and the quotient infinite or NaN, which must
            // not be cast to int. The cast drops the fraction, so the padding can be just under
            // one unit short.
            p = std::isfinite(value) ? static_cast<int>(value) : 0;
        }
        // A negative result means the rows already fit, so the sides get no padding. Top and
        // bottom padding are inputs and stay as they were.
        pad.left = pad.right = std::max(0, p);
        grid.SetPadding(pad);
    }
    float w = (W - (grid.spacing().x * (C - 1.0f) + pad.left + pad.right)) / C;
    grid.SetCellSize({w, w * a});
}

// The same solution with the axes exchanged: constraintCount is the number of rows, and top and
// bottom padding shrink the cells. Example: 8 children, 2 rows, aspect 1, a 300 x 200 rectangle,
// no spacing or padding. That makes 4 columns and G = 400, so (400 - 300) / (400 / 200) * 0.5 = 25
// goes to top and bottom. The cell height is (200 - 50) / 2 = 75, and four columns fill 300.
void DynamicGridLayout::FitWidthToHeight() {
    eng::GridLayoutGroup& grid = *m_GridLayout;
    const float C = static_cast<float>(constraintCount);
    const float a = aspectRatio;
    const eng::Vec2 size = rectTransform_->rect().size();
    const float W = size.x, H = size.y;
    eng::RectOffset pad = grid.padding();
    if (fitToSize && transform().childCount() > 0) {
        // This direction counts every child, also those that ignore layout.
        float cols = std::ceil(static_cast<float>(transform().childCount()) / C);
        float G = a * (H / C) * cols;
        int p = 0;
        if (H > 0.0f) {
            float value =
                ((G - W + (grid.spacing().x * (cols - 1.0f) + pad.left + pad.right)) / (G / H) -
                 grid.spacing().y * (C - 1.0f)) *
                0.5f;
            p = std::isfinite(value) ? static_cast<int>(value) : 0;
        }
        pad.top = pad.bottom = std::max(0, p);
        grid.SetPadding(pad);
    }
    float h = (H - (grid.spacing().y * (C - 1.0f) + pad.top + pad.bottom)) / C;
    grid.SetCellSize({a * h, h});
}

// Watches the rectangle size and the raw child count. A change to fitMode, aspectRatio,
// constraintCount or a child's ignoreLayout is not noticed here and needs a call to UpdateGrid.
void DynamicGridLayout::LateUpdate() {
    if (!rectTransform_) return;
    if (rectTransform_->rect().size() != lastSize_) UpdateGrid();
    int n = static_cast<int>(transform().childCount());
    if (fitToSize && n != childCount) {
        childCount = n;
        UpdateGrid();
    }
}

}  // namespace runmat
