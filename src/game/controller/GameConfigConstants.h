#pragma once
// Resource folders the game loads configured assets from.

namespace runmat {

struct GameConfigConstants {
    static constexpr const char* CarPresetsFolder = "CarPresets";
    static constexpr const char* TeamDataFolder = "TeamData";
    static constexpr const char* TracksFolder = "Tracks";
};

}  // namespace runmat
