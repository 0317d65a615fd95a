/*
 * Each frame LateUpdate passes the belt's forceMultiplier to SetRunmatSpeed, which touches the
 * label and the bar only on a change. Init has to supply the belt and its top speed first.
 */
#include "screens/race/RunmatSpeedDisplay.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/belt/Runmat.h"

namespace runmat {

void RunmatSpeedDisplay::Init(Runmat* belt) {
    runmat = belt;
    maxValue = belt ? belt->MaxSpeed() : 0.0f;
    // No belt at rest reads -1, so a first reading of 0 is still drawn.
    shown_ = -1.0f;
}

void RunmatSpeedDisplay::SetRunmatSpeed(float speed) {
    // The label is formatted only when it would read differently.
    if (speed == shown_) return;
    shown_ = speed;
    if (currentRunmatSpeed) currentRunmatSpeed->SetText(fmt::format("{:.2f}km", speed));
    if (runmatSlider) runmatSlider->SetFillAmount(maxValue > 0.0f ? speed / maxValue : 0.0f);
}

void RunmatSpeedDisplay::LateUpdate() {
    if (runmat) SetRunmatSpeed(runmat->forceMultiplier);
}

}  // namespace runmat
