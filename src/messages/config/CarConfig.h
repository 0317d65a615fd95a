// The car behaviour values every car shares: speed-up timing, boosts, random start yaw and
// steering, start speed and the team layout weights. Every Range must be present in a
// shipped configuration.
#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "messages/config/CarLayoutChance.h"
#include "messages/config/Range.h"

namespace runmat {

struct CarConfig final : MessageBase<CarConfig> {
    static constexpr std::string_view kTypeName = "CarConfig";

    std::optional<Range> timeBetweenSpeedIncreases;
    std::optional<Range> timeToIncreaseSpeed;
    std::optional<Range> speedIncreaseRange;
    float tempSpeedboostForce = 0.0f;
    float tempSpeedboostDuration = 0.0f;
    std::optional<Range> randomCarStartYRotation;
    std::optional<Range> randomSteer;
    std::optional<Range> startSpeed;
    float speedIncreaseDelay = 0.0f;
    std::vector<CarLayoutChance> layoutChances;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&CarConfig::timeBetweenSpeedIncreases>(0, "timeBetweenSpeedIncreases"),
            Field<&CarConfig::timeToIncreaseSpeed>(1, "timeToIncreaseSpeed"),
            Field<&CarConfig::speedIncreaseRange>(2, "speedIncreaseRange"),
            Field<&CarConfig::tempSpeedboostForce>(3, "tempSpeedboostForce"),
            Field<&CarConfig::tempSpeedboostDuration>(4, "tempSpeedboostDuration"),
            Field<&CarConfig::randomCarStartYRotation>(5, "randomCarStartYRotation"),
            Field<&CarConfig::randomSteer>(6, "randomSteer"),
            Field<&CarConfig::startSpeed>(7, "startSpeed"),
            Field<&CarConfig::speedIncreaseDelay>(8, "speedIncreaseDelay"),
            Field<&CarConfig::layoutChances>(9, "layoutChances"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<CarConfig>;

}  // namespace runmat
