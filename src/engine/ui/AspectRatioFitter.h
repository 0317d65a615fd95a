#pragma once
// Keeps its rectangle at a width:height ratio: one side follows the other,
// or the rectangle fits inside (or envelops) its parent, centred. Setting
// the ratio or the mode applies at once.

#include "engine/ui/LayoutController.h"

namespace eng {

class AspectRatioFitter : public LayoutController {
  public:
    enum class AspectMode {
        None,
        WidthControlsHeight,
        HeightControlsWidth,
        FitInParent,
        EnvelopeParent
    };

    AspectMode aspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m);
    // Width divided by height; values not above zero are ignored.
    float aspectRatio() const { return ratio_; }
    void SetAspectRatio(float r);

    void ApplyLayout() override;
    bool placesChildren() const override { return false; }

  private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
};

}  // namespace eng
