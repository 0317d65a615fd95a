#pragma once
// A clock that follows a server: each time sample comes with the response time
// it took, and only the fastest sample so far sets the offset to local UTC.
// A debug offset shifts the result for testing. Owned by the network client;
// not thread-safe (one owner thread).

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

#include "common/time/ClockTime.h"
#include "common/time/DateTime.h"

namespace runmat {

class ServerTime : public ClockTime {
  public:
    static constexpr std::string_view CH = "comms";

    // utcNow supplies local UTC time; the system clock by default.
    explicit ServerTime(std::function<DateTime()> utcNow = UtcNow);

    // Takes serverUnixUtcTime (ms) as the server's time when newMinResponseTime
    // beats every earlier sample; slower samples are ignored. A server time
    // outside the years 1 to 9999 throws std::out_of_range and changes nothing.
    void SetCurrentTime(std::int64_t serverUnixUtcTime, std::int64_t newMinResponseTime);

    DateTime GetCurrentTime();
    std::int64_t GetCurrentTimeLongMs() override;
    DateTime Now() { return GetCurrentTime(); }
    std::int64_t NowMs() { return GetCurrentTimeLongMs(); }

    DateTime LocalToServerTime(DateTime localTime) const;
    DateTime ServerToLocalTime(DateTime serverTime) const;
    DateTime ServerToLocalTime(std::int64_t serverUnixMs) const;

    // Throws std::out_of_range when the shift would exceed the calendar range.
    void AddDebugMinutes(std::int64_t amount);

    std::int64_t serverTimeMsOffset() const { return serverTimeMsOffset_; }
    std::int64_t minResponseTime() const { return minResponseTime_; }
    std::int64_t debugOffsetMs() const { return debugOffsetMs_; }

  private:
    std::chrono::milliseconds TotalOffset() const;

    std::function<DateTime()> utcNow_;
    std::int64_t serverTimeMsOffset_ = 0;
    std::int64_t minResponseTime_ = std::numeric_limits<std::int64_t>::max();
    // 64 bits, so large debug shifts cannot wrap around.
    std::int64_t debugOffsetMs_ = 0;
};

}  // namespace runmat
