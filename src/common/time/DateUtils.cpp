/*
 * Converts between UTC date-times and Unix counts by scaling 100 ns ticks, refusing values that
 * leave the target's range.
 */
#include "common/time/DateUtils.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace runmat {
namespace {

DateTime EpochPlus(std::int64_t amount, std::int64_t ticksPerUnit, const char* unit) {
    // Dividing the limits, rather than multiplying amount first, means the product below cannot
    // overflow. In seconds, highest truncates to 23:59:59 on the last day of 9999.
    const std::int64_t lowest = kMinDateTime.time_since_epoch().count() / ticksPerUnit;
    const std::int64_t highest = kMaxDateTime.time_since_epoch().count() / ticksPerUnit;
    if (amount < lowest || amount > highest) {
        throw std::out_of_range("Unix time of " + std::to_string(amount) + " " + unit +
                                " is outside the years 1 to 9999");
    }
    return DateTime{Ticks{amount * ticksPerUnit}};
}

}  // namespace

std::int64_t DateUtils::DateTimeToUnixMs(DateTime dateTime) {
    // Truncation also applies before the epoch: -15,000 ticks, or -1.5 ms, gives -1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(dateTime - epoch).count();
}

DateTime DateUtils::UnixMsToDateTime(std::int64_t unixTimeStampInMS) {
    return EpochPlus(unixTimeStampInMS, 10'000, "ms");
}

std::int32_t DateUtils::DateTimeToUnixSecs(DateTime dateTime) {
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(dateTime - epoch).count();
    // Compared while still 64 bits wide, since narrowing first would hide the overflow.
    if (seconds < std::numeric_limits<std::int32_t>::min() ||
        seconds > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("Unix time of " + std::to_string(seconds) +
                                " s does not fit 32 bits");
    }
    return static_cast<std::int32_t>(seconds);
}

DateTime DateUtils::UnixSecondsToDateTime(std::int64_t unixTimeStampInSeconds) {
    return EpochPlus(unixTimeStampInSeconds, 10'000'000, "s");
}

float DateUtils::DateTimeToUnixTimestampFloat(DateTime dateTime) {
    // A float has 24 significant bits, so between 2^30 and 2^31 seconds neighbouring results lie
    // 128 seconds apart.
    return std::chrono::duration<float>(dateTime - epoch).count();
}

}  // namespace runmat
