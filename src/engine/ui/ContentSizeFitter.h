#pragma once
// Sizes its own rectangle, per axis, to the minimum or preferred layout size
// of its content (a text's measured size, a layout group's computed size).

#include "engine/ui/LayoutController.h"

namespace eng {

class ContentSizeFitter : public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplyLayout() override;
    bool placesChildren() const override { return false; }
};

}  // namespace eng
