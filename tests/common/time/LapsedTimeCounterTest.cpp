/*
 * Measures milliseconds between a start time and a time passed in by the caller, so no real clock
 * is read; fractions are cut off toward zero and a time before the start counts as negative.
 */
#include "common/time/LapsedTimeCounter.h"

#include <gtest/gtest.h>

#include "common/time/DateUtils.h"

namespace runmat {
namespace {

TEST(LapsedTimeCounter, CountsWholeMillisecondsFromItsStart) {
    const DateTime start = MakeDateTime(2026, 5, 1, 10, 0, 0);
    LapsedTimeCounter counter(start);
    EXPECT_EQ(counter.CountLapsedTime(start + Ticks{25'999}), 2);
    EXPECT_EQ(counter.CountLapsedTime(start + std::chrono::hours{1}), 3'600'000);
    EXPECT_EQ(counter.CountLapsedTime(start - Ticks{15'000}), -1);
    counter.StartAt(start + std::chrono::seconds{1});
    EXPECT_EQ(counter.CountLapsedTime(start + std::chrono::seconds{3}), 2000);
}

TEST(LapsedTimeCounter, CountsFromYearOneWithoutAStart) {
    LapsedTimeCounter counter;
    EXPECT_EQ(counter.startTime(), kMinDateTime);
    // This is 719162 days of 86'400'000 ms, from year one to 1970, and needs 64 bits.
    EXPECT_EQ(counter.CountLapsedTime(DateUtils::epoch), 62'135'596'800'000);
    EXPECT_GT(counter.CountLapsedTime(kMaxDateTime), 0);
}

}  // namespace
}  // namespace runmat
