/*
 * Places children in a line along mainAxis_ and aligns each one separately on the other axis.
 * ChildSize supplies the base sizes for both PreferredSize and ApplyLayout, so measuring and
 * placing start from the same numbers. ApplyLayout then deals with the space left over, by growing
 * children, spreading them out or shifting the whole line.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// A controlled child is given its preferred size; any other keeps the size its rectangle has now.
float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    return control ? LayoutUtility::GetPreferredSize(child, axis) : child.rect().size()[axis];
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) {
    auto children = rectChildren();
    float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    float total = 0.0f;
    for (RectTransform* c : children) {
        float s = ChildSize(*c, axis);
        // Sizes add up along the main axis, while across it the largest child decides.
        total = axis == mainAxis_ ? total + s : std::max(total, s);
    }
    // The empty check matters because size() - 1 is unsigned and would wrap to a huge number.
    if (axis == mainAxis_ && !children.empty())
        total += spacing * static_cast<float>(children.size() - 1);
    return pad + total;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    auto children = rectChildren();
    Vec2 size = rectTransform().rect().size();
    // Width is handled before height, so preferred heights are asked for after the children have
    // been placed horizontally.
    for (int axis = 0; axis < 2; ++axis) {
        bool control = axis == 0 ? childControlWidth : childControlHeight;
        bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        float padStart = axis == 0 ? padding().left : padding().top;
        float pad = axis == 0 ? padding().horizontal() : padding().vertical();
        float available = size[axis] - pad;
        float align = AlignmentOnAxis(axis);
        if (axis != mainAxis_) {
            for (RectTransform* c : children) {
                // Across the line, a controlled child fills the space when expanding and is
                // otherwise capped to it. An uncontrolled child keeps its size and may overflow.
                float s = control ? (expand ? available : std::min(ChildSize(*c, axis), available))
                                  : c->rect().size()[axis];
                SetChildAlongAxis(*c, axis, padStart + (available - s) * align, s);
            }
            continue;
        }
        std::vector<float> sizes;
        float total = 0.0f;
        float flexTotal = 0.0f;
        for (RectTransform* c : children) {
            sizes.push_back(ChildSize(*c, axis));
            total += sizes.back();
            float flex = LayoutUtility::GetFlexibleSize(*c, axis);
            // Expanding counts each child as at least 1 flexible, so children without a flexible
            // size also get a share. The growth loop below must apply the same minimum, or the
            // shares would not add up to the extra space.
            flexTotal += expand ? std::max(flex, 1.0f) : flex;
        }
        if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
        float extra = available - total;
        float pos = padStart;
        if (control && extra > 0.0f && flexTotal > 0.0f) {
            for (std::size_t i = 0; i < children.size(); ++i) {
                float flex = LayoutUtility::GetFlexibleSize(*children[i], axis);
                if (expand) flex = std::max(flex, 1.0f);
                // With 300 available, sizes 100 and 50 and spacing 10, the extra is 140. Flexible
                // sizes 1 and 3 add 35 and 105, giving 135 and 155, which fill the space exactly
                // with the gap.
                sizes[i] += extra * flex / flexTotal;
            }
        } else if (expand && extra > 0.0f && !children.empty()) {
            // Children keep their sizes; the free space goes between them.
            float share = extra / static_cast<float>(children.size());
            // Each child gets half a share on either side. Two children of 50 with spacing 10 in
            // 200 leave 90, a share of 45, so they start at 22.5 and 127.5 past the padding.
            for (std::size_t i = 0; i < children.size(); ++i) {
                SetChildAlongAxis(*children[i], axis, pos + share * 0.5f, sizes[i]);
                pos += sizes[i] + share + spacing;
            }
            continue;
        } else if (extra > 0.0f) {
            // Reached only when nothing grows or spreads, so the line moves as one block.
            pos += extra * align;
        }
        // When space runs short, children are not shrunk: they start at the padding and run past
        // the far end.
        for (std::size_t i = 0; i < children.size(); ++i) {
            SetChildAlongAxis(*children[i], axis, pos, sizes[i]);
            pos += sizes[i] + spacing;
        }
    }
}

}  // namespace eng
