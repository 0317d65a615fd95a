#pragma once
// Conversions between date-times and Unix time (milliseconds, seconds, float
// seconds) plus duration helpers. Used by the network client for its time
// stamps; pure functions, safe from any thread.

#include <cstdint>

#include "common/time/DateTime.h"

namespace runmat {

class DateUtils {
  public:
    // 1970-01-01 00:00:00.000.
    static constexpr DateTime epoch{};

    // Whole milliseconds from the epoch, truncated toward zero.
    static std::int64_t DateTimeToUnixMs(DateTime dateTime);
    // Throws std::out_of_range when the result would leave kMinDateTime..kMaxDateTime.
    static DateTime UnixMsToDateTime(std::int64_t unixTimeStampInMS);
    // Whole seconds from the epoch, truncated toward zero. Throws
    // std::out_of_range when they do not fit 32 bits (after January 2038).
    static std::int32_t DateTimeToUnixSecs(DateTime dateTime);
    // Throws std::out_of_range when the result would leave kMinDateTime..kMaxDateTime.
    static DateTime UnixSecondsToDateTime(std::int64_t unixTimeStampInSeconds);
    static float DateTimeToUnixTimestampFloat(DateTime dateTime);

    static constexpr std::int64_t MinutesToMillis(std::int64_t minutes) { return minutes * 60000; }
    static constexpr std::int64_t DaysToMillis(std::int64_t days) { return days * 86400000; }
};

}  // namespace runmat
