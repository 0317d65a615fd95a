/*
 * Fills a car's stat bars from its preset, skipping a bar that is not set.
 */
#include "screens/shop/CarStatUI.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/controller/Game.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/config/Range.h"

namespace runmat {

// For a range of 2 to 6, grip 4 gives t = 0.5 and a fill of 0.55. Grips outside the range are
// clamped, and an empty range gives 0.1 instead of dividing by zero.
float CarStatUI::GripFill(float grip, const Range& gripRange) {
    const float span = gripRange.max - gripRange.min;
    const float t = span > 0.0f ? std::clamp((grip - gripRange.min) / span, 0.0f, 1.0f) : 0.0f;
    return 0.1f + 0.9f * t;
}

void CarStatUI::Init(const ConfigCarPreset& carPreset) {
    if (gripBar && Game::instance)
        gripBar->SetFillAmount(GripFill(carPreset.grip, Game::instance->gripRange));
    if (controlBar) controlBar->SetFillAmount(carPreset.control);
    if (stabilityBar) stabilityBar->SetFillAmount(carPreset.stability);
}

}  // namespace runmat
