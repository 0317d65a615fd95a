#pragma once
// Sizes the cells of the grid layout on its object so that a fixed number of
// columns (or rows) fills the rectangle at a fixed cell aspect ratio, and
// with fitToSize pads the sides so that the whole grid fits. Refreshes when
// enabled, when its rectangle changes size and (with fitToSize) when its
// child count changes, in the same frame's LateUpdate.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace runmat {

enum class FitMode { None = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class DynamicGridLayout : public eng::Behaviour {
  public:
    FitMode fitMode = FitMode::None;
    int constraintCount = 4;
    float aspectRatio = 1.0f;
    bool fitToSize = false;

    eng::GridLayoutGroup* gridLayout() const { return m_GridLayout.get(); }
    int childCount = 0;

    void UpdateGrid();
    void FitHeightToWidth();
    void FitWidthToHeight();
    int GetNumberOfChildren() const;

    void Awake() override;
    void OnEnable() override { UpdateGrid(); }
    void LateUpdate() override;

  private:
    eng::Ref<eng::RectTransform> rectTransform_;
    eng::Ref<eng::GridLayoutGroup> m_GridLayout;
    eng::Vec2 lastSize_{-1.0f};
};

}  // namespace runmat
