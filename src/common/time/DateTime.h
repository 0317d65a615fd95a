#pragma once
// The calendar date-time of the common utilities: a UTC time point on the
// system clock with 100 ns ticks, so dates from year 1 to 9999 are exact.
// Zone conversion is the caller's business; differences are plain durations.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace runmat {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59.9999999: the range every
// conversion accepts. Values outside it are rejected rather than wrapped.
inline constexpr DateTime kMinDateTime{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}.time_since_epoch()};
inline constexpr DateTime kMaxDateTime{
    std::chrono::sys_days{std::chrono::year{10000} / std::chrono::January / 1}.time_since_epoch() -
    Ticks{1}};

// Builds a date-time from calendar fields (no zone conversion).
constexpr DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0,
                                int minute = 0, int second = 0, int millisecond = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{day}};
    return DateTime{date.time_since_epoch()} + hours{hour} + minutes{minute} + seconds{second} +
           milliseconds{millisecond};
}

// The system's current UTC date-time.
inline DateTime UtcNow() {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

}  // namespace runmat
