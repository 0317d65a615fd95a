/*
 * Pins the conversions between calendar times and Unix time in milliseconds, seconds and float
 * seconds. Most cases go one way against a known number, and some come back to show that nothing
 * is lost. The edges get their own tests: fractions on both sides of 1970, the ends of the
 * calendar, and seconds that overflow 32 bits, where an exception is expected rather than a
 * wrapped value.
 */
#include "common/time/DateUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace runmat {
namespace {

TEST(DateUtils, ConvertsADateTimeToUnixMillisecondsAndBack) {
    const DateTime oneAndAHalf = MakeDateTime(1970, 1, 1, 0, 0, 1, 500);
    EXPECT_EQ(DateUtils::DateTimeToUnixMs(oneAndAHalf), 1500);
    EXPECT_EQ(DateUtils::UnixMsToDateTime(1500), oneAndAHalf);
}

TEST(DateUtils, TruncatesTowardZeroOnBothSidesOfTheEpoch) {
    struct Case {
        Ticks offset;
        std::int64_t ms;
        std::int32_t secs;
    };
    // A tick is 100 ns, so 10'000 make a millisecond. Rounding down would turn -15'000 ticks into
    // -2 ms; truncation gives -1, and anything within a second of the epoch gives 0 seconds.
    const Case cases[] = {
        {Ticks{-5'000}, 0, 0},            // -0.5 ms
        {Ticks{-15'000}, -1, 0},          // -1.5 ms
        {Ticks{-15'000'000}, -1500, -1},  // -1.5 s
        {Ticks{19'999}, 1, 0},            // 1.9999 ms
        {Ticks{25'000'000}, 2500, 2},     // 2.5 s
    };
    for (const Case& c : cases) {
        const DateTime dateTime = DateUtils::epoch + c.offset;
        EXPECT_EQ(DateUtils::DateTimeToUnixMs(dateTime), c.ms) << c.offset.count();
        EXPECT_EQ(DateUtils::DateTimeToUnixSecs(dateTime), c.secs) << c.offset.count();
    }
}

TEST(DateUtils, GivesNegativeTimesForDatesBefore1970) {
    EXPECT_EQ(DateUtils::DateTimeToUnixMs(MakeDateTime(1969, 12, 31, 23, 59, 59)), -1000);
    EXPECT_EQ(DateUtils::DateTimeToUnixSecs(MakeDateTime(1969, 12, 31)), -86400);
    EXPECT_EQ(DateUtils::UnixSecondsToDateTime(-86400), MakeDateTime(1969, 12, 31));
}

TEST(DateUtils, ConvertsKnownCalendarDates) {
    const DateTime date = MakeDateTime(2024, 2, 29, 12, 30, 15, 250);
    EXPECT_EQ(DateUtils::DateTimeToUnixMs(date), 1709209815250);
    EXPECT_EQ(DateUtils::DateTimeToUnixSecs(date), 1709209815);
    EXPECT_EQ(DateUtils::UnixSecondsToDateTime(1709209815), MakeDateTime(2024, 2, 29, 12, 30, 15));
    // Near 1.7 billion, neighbouring floats are 128 apart, so the quarter second is lost and the
    // comparison holds to within a few such steps.
    EXPECT_FLOAT_EQ(DateUtils::DateTimeToUnixTimestampFloat(date), 1709209815.25f);
}

TEST(DateUtils, RejectsUnixTimesOutsideTheCalendarRange) {
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    EXPECT_THROW(DateUtils::UnixMsToDateTime(huge), std::out_of_range);
    EXPECT_THROW(DateUtils::UnixMsToDateTime(-huge), std::out_of_range);
    // This many seconds would already overflow 64 bits when multiplied into milliseconds, so the
    // range has to be checked before scaling.
    EXPECT_THROW(DateUtils::UnixSecondsToDateTime(huge / 2), std::out_of_range);
    // The earliest date is itself valid: the lower limit is inclusive.
    EXPECT_EQ(DateUtils::UnixMsToDateTime(DateUtils::DateTimeToUnixMs(kMinDateTime)), kMinDateTime);
}

TEST(DateUtils, RefusesSecondsThatDoNotFit32Bits) {
    // This second is 2^31 - 1, the last that fits; one later must throw. The start of 1901 lies
    // below the negative limit, which falls in December of that year.
    EXPECT_EQ(DateUtils::DateTimeToUnixSecs(MakeDateTime(2038, 1, 19, 3, 14, 7)),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(DateUtils::DateTimeToUnixSecs(MakeDateTime(2038, 1, 19, 3, 14, 8)),
                 std::out_of_range);
    EXPECT_THROW(DateUtils::DateTimeToUnixSecs(MakeDateTime(1901, 1, 1)), std::out_of_range);
}

TEST(DateUtils, ConvertsMinutesAndDaysToMilliseconds) {
    EXPECT_EQ(DateUtils::MinutesToMillis(5), 300000);
    EXPECT_EQ(DateUtils::DaysToMillis(2), 172800000);
    EXPECT_EQ(DateUtils::DaysToMillis(-1), -86400000);
}

}  // namespace
}  // namespace runmat
