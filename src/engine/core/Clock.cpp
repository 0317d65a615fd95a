/*
 * Reads the system clock unless an override is stored. The seconds come from UtcNowMillis, so both
 * units follow the same override.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>

namespace eng {
namespace {

constexpr std::int64_t kNoOverride = INT64_MIN;

std::atomic<std::int64_t>& Override() {
    static std::atomic<std::int64_t> value{kNoOverride};
    return value;
}

}  // namespace

std::int64_t Clock::UtcNowMillis() {
    const std::int64_t fixed = Override().load();
    if (fixed != kNoOverride) return fixed;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::UtcNowSeconds() {
    const std::int64_t ms = UtcNowMillis();
    // Rounds down, not toward zero, so times before 1970 land in the right second: -1 ms gives
    // -((1 + 999) / 1000) = -1, where plain division would give 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void Clock::SetOverrideMillis(std::optional<std::int64_t> unixMillis) {
    Override().store(unixMillis ? *unixMillis : kNoOverride);
}

void Clock::AdvanceOverride(std::int64_t millis) {
    std::int64_t current = Override().load();
    if (current == kNoOverride) return;
    Override().store(current + millis);
}

}  // namespace eng
