/*
 * Tests a clock that estimates server time as local time plus an offset learned from samples, plus
 * a debug shift. The fixture supplies the local time from a field, so a test moves time by
 * assigning to it. Each sample pairs a server time with a response time, and the offset of the
 * quickest sample is kept. Conversions in both directions must use the same offsets, and rejected
 * input must leave them as they were.
 */
#include "common/time/ServerTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>

#include "common/time/DateUtils.h"
#include "common/time/SimulatedTime.h"

namespace runmat {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

class ServerTimeTest : public ::testing::Test {
  protected:
    DateTime local = MakeDateTime(2026, 3, 1, 12, 0, 0);
    // The lambda reads the field at each call, so changing local later moves this clock without
    // rebuilding it.
    ServerTime clock{[this] { return local; }};
    std::int64_t localMs() const { return DateUtils::DateTimeToUnixMs(local); }
};

TEST_F(ServerTimeTest, FollowsLocalTimeUntilTheFirstSample) {
    EXPECT_EQ(clock.GetCurrentTime(), local);
    EXPECT_EQ(clock.NowMs(), localMs());
    // The largest value stands for no sample yet, so that any real response time is smaller and
    // the first sample is accepted.
    EXPECT_EQ(clock.minResponseTime(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(ServerTimeTest, KeepsTheOffsetOfTheFastestSample) {
    clock.SetCurrentTime(localMs() + 3000, 300);
    EXPECT_EQ(clock.serverTimeMsOffset(), 3000);
    clock.SetCurrentTime(localMs() + 1000, 100);
    clock.SetCurrentTime(localMs() + 2000, 200);
    clock.SetCurrentTime(localMs() + 5000, 100);  // a tie does not replace it
    EXPECT_EQ(clock.serverTimeMsOffset(), 1000);
    EXPECT_EQ(clock.minResponseTime(), 100);
    // The offset, not the server time, is what is stored: ten minutes later the clock is still
    // 1000 ms ahead of local.
    local += minutes{10};
    EXPECT_EQ(clock.Now(), local + milliseconds{1000});
    EXPECT_EQ(clock.GetCurrentTimeLongMs(), localMs() + 1000);
}

TEST_F(ServerTimeTest, ConvertsBetweenLocalAndServerTime) {
    clock.SetCurrentTime(localMs() - 2500, 50);
    const DateTime someLocal = MakeDateTime(2026, 1, 1);
    EXPECT_EQ(clock.LocalToServerTime(someLocal), someLocal - milliseconds{2500});
    EXPECT_EQ(clock.ServerToLocalTime(someLocal - milliseconds{2500}), someLocal);
    // This overload takes Unix milliseconds. The server is 2500 ms behind, so going back to local
    // time adds 2500.
    EXPECT_EQ(clock.ServerToLocalTime(DateUtils::DateTimeToUnixMs(someLocal)),
              someLocal + milliseconds{2500});
}

TEST_F(ServerTimeTest, DebugMinutesShiftTheServerClockBothWays) {
    clock.AddDebugMinutes(5);
    EXPECT_EQ(clock.GetCurrentTime(), local + minutes{5});
    EXPECT_EQ(clock.ServerToLocalTime(local), local - minutes{5});
    EXPECT_EQ(clock.LocalToServerTime(local), local + minutes{5});
    // Shifts add up rather than replace each other: 5 - 7 leaves -2 minutes.
    clock.AddDebugMinutes(-7);
    EXPECT_EQ(clock.debugOffsetMs(), -2 * 60000);
}

TEST_F(ServerTimeTest, RejectsNonsenseTimesAndShiftsWithoutChangingAnything) {
    clock.SetCurrentTime(localMs() + 10, 500);
    // A response time of 1 beats the stored 500, so a bad time that got past the range check would
    // visibly replace both the offset and the minimum.
    EXPECT_THROW(clock.SetCurrentTime(std::numeric_limits<std::int64_t>::min(), 1),
                 std::out_of_range);
    EXPECT_THROW(clock.SetCurrentTime(std::numeric_limits<std::int64_t>::max(), 1),
                 std::out_of_range);
    EXPECT_EQ(clock.serverTimeMsOffset(), 10);
    EXPECT_EQ(clock.minResponseTime(), 500);
    EXPECT_THROW(clock.AddDebugMinutes(std::numeric_limits<std::int64_t>::max()),
                 std::out_of_range);
    EXPECT_EQ(clock.debugOffsetMs(), 0);
}

TEST(SimulatedTime, ReadsTheTimeItsOwnerSet) {
    SimulatedTime simulated;
    // Reading through the base reference shows that code knowing just ClockTime sees the value set
    // on the simulated object.
    ClockTime& clock = simulated;
    EXPECT_EQ(clock.GetCurrentTimeLongMs(), 0);
    simulated.time = 1700000000123;
    EXPECT_EQ(clock.GetCurrentTimeLongMs(), 1700000000123);
}

}  // namespace
}  // namespace runmat
