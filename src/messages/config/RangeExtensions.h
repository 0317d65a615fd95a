// Interpolation over a Range, used by the car and race code to turn a 0..1 preset stat into
// a tuning value.
#pragma once

#include "messages/config/Range.h"

namespace runmat {

class RangeExtensions {
  public:
    // From `min` at 0 to `max` at 1; `lerp` is clamped to 0..1 first.
    static float Lerp(const Range& range, float lerp);
};

}  // namespace runmat
