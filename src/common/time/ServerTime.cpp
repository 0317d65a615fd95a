/*
 * Estimates a server's clock as local UTC plus an offset in milliseconds. Time samples set one
 * part of the offset and debug shifts accumulate in another, so a new sample leaves the debug
 * shift intact. TotalOffset joins the two; it is added to reach server time and subtracted to get
 * back.
 */
#include "common/time/ServerTime.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "common/time/DateUtils.h"

namespace runmat {
namespace {

// Offsets larger than the whole calendar range are nonsense from a broken peer
// or caller; refusing them keeps every sum below inside 64-bit ticks.
constexpr std::int64_t kCalendarSpanMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(kMaxDateTime - kMinDateTime).count();

}  // namespace

ServerTime::ServerTime(std::function<DateTime()> utcNow) : utcNow_(std::move(utcNow)) {
    if (!utcNow_) throw std::invalid_argument("ServerTime needs a UTC clock");
}

void ServerTime::SetCurrentTime(std::int64_t serverUnixUtcTime, std::int64_t newMinResponseTime) {
    // A tie keeps the earlier sample. The minimum starts at the largest 64-bit value, so the first
    // sample with a lower response time is taken.
    if (newMinResponseTime >= minResponseTime_) return;
    // Throws std::out_of_range for a time outside the years 1 to 9999.
    DateUtils::UnixMsToDateTime(serverUnixUtcTime);
    // Assigned after the range check, so a rejected server time leaves the previous best sample in
    // force.
    minResponseTime_ = newMinResponseTime;
    // A server time of 5,000 against a local 4,200 gives 800; the response time only ranks
    // samples.
    serverTimeMsOffset_ = serverUnixUtcTime - DateUtils::DateTimeToUnixMs(utcNow_());
}

std::chrono::milliseconds ServerTime::TotalOffset() const {
    return std::chrono::milliseconds{serverTimeMsOffset_ + debugOffsetMs_};
}

DateTime ServerTime::GetCurrentTime() {
    return utcNow_() + TotalOffset();
}

std::int64_t ServerTime::GetCurrentTimeLongMs() {
    return DateUtils::DateTimeToUnixMs(GetCurrentTime());
}

DateTime ServerTime::LocalToServerTime(DateTime localTime) const {
    return localTime + TotalOffset();
}

DateTime ServerTime::ServerToLocalTime(DateTime serverTime) const {
    return serverTime - TotalOffset();
}

DateTime ServerTime::ServerToLocalTime(std::int64_t serverUnixMs) const {
    // Throws std::out_of_range for a serverUnixMs outside the years 1 to 9999.
    return DateUtils::UnixMsToDateTime(serverUnixMs) - TotalOffset();
}

void ServerTime::AddDebugMinutes(std::int64_t amount) {
    const std::int64_t limitMinutes = kCalendarSpanMs / 60000;
    // Bounding amount first keeps the conversion to milliseconds from overflowing.
    if (amount > limitMinutes || amount < -limitMinutes) {
        throw std::out_of_range("debug shift of " + std::to_string(amount) +
                                " minutes is too large");
    }
    const std::int64_t next = debugOffsetMs_ + DateUtils::MinutesToMillis(amount);
    // Shifts that each pass the first check can still add up beyond the limit.
    if (next > kCalendarSpanMs || next < -kCalendarSpanMs) {
        throw std::out_of_range("debug shift of " + std::to_string(amount) +
                                " minutes is too large");
    }
    debugOffsetMs_ = next;
}

}  // namespace runmat
