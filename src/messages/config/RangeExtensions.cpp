#include "messages/config/RangeExtensions.h"

#include <algorithm>
#include <cmath>

namespace runmat {

float RangeExtensions::Lerp(const Range& range, float lerp) {
    // A NaN weight would poison every value derived from it; treat it as the low end.
    const float t = std::isnan(lerp) ? 0.0f : std::clamp(lerp, 0.0f, 1.0f);
    return range.min + (range.max - range.min) * t;
}

}  // namespace runmat
