/*
 * Answers size queries by trying sources in order and stopping at the first that applies.
 * Preferred size builds on minimum size and never falls below it. Disabled elements, groups and
 * graphics are passed over.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
LayoutElement* Element(RectTransform& rect) {
    auto* e = rect.GetComponent<LayoutElement>();
    // A disabled LayoutElement counts as absent, so its ignoreLayout has no effect either.
    return e && e->enabled() ? e : nullptr;
}
}  // namespace

bool LayoutUtility::TakesPartInLayout(RectTransform& rect) {
    if (!rect.gameObject().activeSelf()) return false;
    auto* e = Element(rect);
    return !(e && e->ignoreLayout);
}

float LayoutUtility::GetMinSize(RectTransform& rect, int axis) {
    if (auto* e = Element(rect)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a real override; a negative value falls through to the group.
        if (v >= 0.0f) return v;
    }
    if (auto* g = rect.GetComponent<LayoutGroup>(); g && g->enabled()) return g->MinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis) {
    float minimum = GetMinSize(rect, axis);
    if (auto* e = Element(rect)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // The minimum wins over a smaller preference: preferred 50 with minimum 80 gives 80.
        if (v >= 0.0f) return std::max(v, minimum);
    }
    // An enabled group answers for the object, so a background graphic beside it doesn't affect
    // the size.
    if (auto* g = rect.GetComponent<LayoutGroup>(); g && g->enabled())
        return std::max(g->PreferredSize(axis), minimum);
    float best = 0.0f;
    for (Graphic* gr : rect.GetComponents<Graphic>()) {
        if (!gr->enabled()) continue;
        // Graphics on one object overlap, so the largest counts rather than the sum.
        best = std::max(best, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
    }
    return std::max(best, minimum);
}

float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis) {
    if (auto* e = Element(rect)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

}  // namespace eng
