#pragma once
// A clock that reads whatever its owner last stored in `time` (Unix ms).

#include <cstdint>

#include "common/time/ClockTime.h"

namespace runmat {

class SimulatedTime : public ClockTime {
  public:
    std::int64_t time = 0;

    std::int64_t GetCurrentTimeLongMs() override { return time; }
};

}  // namespace runmat
