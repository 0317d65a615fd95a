#pragma once
// One race mode's belt settings (an asset the set-up states assign): the
// speed multiplier over race progress 0..1, the extra texture-scroll factor
// and how long the speed-up takes.

#include "engine/math/Curve.h"

namespace runmat {

struct RunmatSettings {
    eng::Curve speedIncreaseCurve;
    float materialScrollMultiplier = 0.1f;
    float duration = 40.0f;
};

}  // namespace runmat
