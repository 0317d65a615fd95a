#pragma once
// Lays children out in one row (horizontal) or column (vertical) with
// spacing, optionally controlling their sizes from their preferred sizes and
// expanding them to fill the group.

#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void ApplyLayout() override;
    float PreferredSize(int axis) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

  private:
    float ChildSize(RectTransform& child, int axis) const;
    int mainAxis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace eng
