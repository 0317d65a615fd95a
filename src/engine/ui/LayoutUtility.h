#pragma once
// Reads the layout sizes of a rectangle: LayoutElement overrides first, then
// a layout group's computed size, then the largest preferred size of its
// graphics (text, sprite). Axis 0 is horizontal, 1 vertical.

namespace eng {

class RectTransform;

class LayoutUtility {
  public:
    static float GetMinSize(RectTransform& rect, int axis);
    static float GetPreferredSize(RectTransform& rect, int axis);
    static float GetFlexibleSize(RectTransform& rect, int axis);
    // Active, not ignoring layout.
    static bool TakesPartInLayout(RectTransform& rect);
};

}  // namespace eng
