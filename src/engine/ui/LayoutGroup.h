#pragma once
// Base of the layout groups: padding, child alignment and the list of
// children that take part in layout. Subclasses place the children
// (ApplyLayout) and report the size they would like (PreferredSize).

#include <vector>

#include "engine/ui/LayoutController.h"
#include "engine/ui/Text.h"

namespace eng {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public LayoutController {
  public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p) {
        padding_ = p;
        SetDirty();
    }
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    bool placesChildren() const override { return true; }
    virtual float MinSize(int axis) {
        return axis == 0 ? padding_.horizontal() : padding_.vertical();
    }
    virtual float PreferredSize(int axis) = 0;

    std::vector<RectTransform*> rectChildren() const;

  protected:
    // 0, 0.5 or 1 along an axis for childAlignment (y: 0 upper, 1 lower).
    float AlignmentOnAxis(int axis) const;
    // Places a child by its top-left corner at `pos` (pixels from the
    // group's top-left corner) with `size` along `axis`.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    void SetChildAlongAxis(RectTransform& child, int axis, float pos);

  private:
    RectOffset padding_;
};

}  // namespace eng
