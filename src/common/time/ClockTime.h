#pragma once
// A source of "now" as Unix milliseconds. ServerTime follows a server's clock;
// SimulatedTime is set by its owner (tests, replays).

#include <cstdint>

namespace runmat {

class ClockTime {
  public:
    virtual ~ClockTime() = default;
    virtual std::int64_t GetCurrentTimeLongMs() = 0;
};

}  // namespace runmat
