#pragma once
// A ClockTime the test moves by hand; safe to read from the network's
// threads while the test thread sets it.

#include <atomic>
#include <cstdint>

#include "common/time/ClockTime.h"

namespace runmat::test {

class StepClock : public ClockTime {
  public:
    explicit StepClock(std::int64_t startMs = 1'000'000) : now_(startMs) {}

    std::int64_t GetCurrentTimeLongMs() override { return now_.load(); }
    void Advance(std::int64_t ms) { now_ += ms; }
    void Set(std::int64_t ms) { now_ = ms; }

  private:
    std::atomic<std::int64_t> now_;
};

}  // namespace runmat::test
