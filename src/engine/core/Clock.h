#pragma once
// The device's UTC clock ("now" for saves and cooldowns). Tests replace it
// with a fixed or stepped time; the override is process-wide.

#include <cstdint>
#include <optional>

namespace eng {

class Clock {
  public:
    // Unix seconds, UTC.
    static std::int64_t UtcNowSeconds();
    // Unix milliseconds, UTC.
    static std::int64_t UtcNowMillis();

    // Fixes "now" at the given Unix milliseconds; nullopt restores the device clock.
    static void SetOverrideMillis(std::optional<std::int64_t> unixMillis);
    static void AdvanceOverride(std::int64_t millis);
};

}  // namespace eng
