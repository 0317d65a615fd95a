/*
 * Measures the content through LayoutUtility and resizes the rectangle to match.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ContentSizeFitter::ApplyLayout() {
    RectTransform& rt = rectTransform();
    // Width comes first, so a height that depends on it, such as wrapped text, is measured at the
    // new width.
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                              : LayoutUtility::GetPreferredSize(rt, axis);
        auto a = static_cast<RectTransform::Axis>(axis);
        // An axis already at its size is left unwritten.
        if (rt.rect().size()[axis] != size) rt.SetSizeWithCurrentAnchors(a, size);
    }
}

}  // namespace eng
