// One car the game knows: its key `id`, template, price, unlock and stats. Keyed by `id` in
// GameConfig.carPresets; the save's car lists hold these ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"
#include "messages/config/ConfigEnums.h"

namespace runmat {

struct ConfigCarPreset final : MessageBase<ConfigCarPreset> {
    static constexpr std::string_view kTypeName = "ConfigCarPreset";

    std::optional<std::string> id;
    std::optional<std::string> templatePath;
    std::int32_t cost = 0;
    bool buyWithVideoAd = false;
    std::int32_t unlockLevel = 0;
    float stability = 0.0f;
    float grip = 0.0f;
    float control = 0.0f;
    Rarity rarity = Rarity::Common;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&ConfigCarPreset::id>(0, "id"),
            Field<&ConfigCarPreset::templatePath>(1, "templatePath"),
            Field<&ConfigCarPreset::cost>(3, "cost"),
            Field<&ConfigCarPreset::buyWithVideoAd>(4, "buyWithVideoAd"),
            Field<&ConfigCarPreset::unlockLevel>(5, "unlockLevel"),
            Field<&ConfigCarPreset::stability>(6, "stability"),
            Field<&ConfigCarPreset::grip>(7, "grip"),
            Field<&ConfigCarPreset::control>(8, "control"),
            Field<&ConfigCarPreset::rarity>(9, "rarity"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<ConfigCarPreset>;

}  // namespace runmat
