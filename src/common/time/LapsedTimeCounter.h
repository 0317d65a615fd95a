#pragma once
// Milliseconds elapsed from a start date-time to a given end. Without a start
// it counts from kMinDateTime (year 1).

#include <chrono>
#include <cstdint>

#include "common/time/DateTime.h"

namespace runmat {

class LapsedTimeCounter {
  public:
    LapsedTimeCounter() = default;
    explicit LapsedTimeCounter(DateTime startTime) : startTime_(startTime) {}

    void StartAt(DateTime startTime) { startTime_ = startTime; }
    DateTime startTime() const { return startTime_; }

    // Whole milliseconds from the start to endTime, truncated toward zero
    // (negative when endTime is earlier).
    std::int64_t CountLapsedTime(DateTime endTime) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(endTime - startTime_).count();
    }

  private:
    DateTime startTime_ = kMinDateTime;
};

}  // namespace runmat
