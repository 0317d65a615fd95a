/*
 * Derives one side from the other, or both from the parent, each time layout runs or a setter
 * changes a value. ApplyLayout reads the current rectangle, so the side that controls must already
 * have its size.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void AspectRatioFitter::SetAspectMode(AspectMode m) {
    mode_ = m;
    ApplyLayout();
}

void AspectRatioFitter::SetAspectRatio(float r) {
    // Written as a negation so that NaN is rejected too, which keeps the divisions by ratio_
    // valid.
    if (!(r > 0.0f)) return;
    ratio_ = r;
    ApplyLayout();
}

void AspectRatioFitter::ApplyLayout() {
    RectTransform& rt = rectTransform();
    Vec2 size = rt.rect().size();
    switch (mode_) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / ratio_);
            return;
        case AspectMode::HeightControlsWidth:
            rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * ratio_);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            auto* parent = dynamic_cast<RectTransform*>(rt.parent());
            if (!parent) return;
            Vec2 p = parent->rect().size();
            bool fit = mode_ == AspectMode::FitInParent;
            // Decides which parent side is matched. For a 400x200 parent and ratio 1, fitting
            // matches the height and gives 200x200, while enveloping flips the choice and gives
            // 400x400.
            bool heightLimits = (p.y * ratio_ < p.x) == fit;
            Vec2 want = heightLimits ? Vec2(p.y * ratio_, p.y) : Vec2(p.x, p.x / ratio_);
            rt.SetAnchors(Vec2(0.0f), Vec2(1.0f));
            rt.SetAnchoredPosition(Vec2(0.0f));
            // With the anchors stretched over the parent, the size delta is the difference from
            // the parent's size, negative where the rectangle is smaller.
            rt.SetSizeDelta(want - p);
            return;
        }
    }
}

}  // namespace eng
