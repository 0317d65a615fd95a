/*
 * Gives layout groups their list of participating children, the alignment factors and the placing
 * of a child on one axis. Placement rewrites the child's anchors, size and position on that axis
 * and leaves the other axis as it was.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform().children()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (rt && LayoutUtility::TakesPartInLayout(*rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Treats the anchor value as a cell of a three-column grid: 5 gives 2 * 0.5 = 1 across and 1 *
    // 0.5 = 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 amin = child.anchorMin(), amax = child.anchorMax(), sd = child.sizeDelta();
    Vec2 ap = child.anchoredPosition();
    // Anchored to the group's top-left corner along this axis.
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    sd[axis] = size;
    // Converts an edge position to a pivot position, with y growing upward. For pos 10, size 40
    // and pivot 0.5, x is 30 and y is -30.
    ap[axis] =
        axis == 0 ? pos + size * child.pivot()[axis] : -pos - size * (1.0f - child.pivot()[axis]);
    child.SetAnchors(amin, amax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.rect().size()[axis]);
}

}  // namespace eng
