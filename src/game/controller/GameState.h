#pragma once
// The seven states of the game flow. Every state has one game-side component
// (registered with Game) and at most one UI panel (registered with the main UI).

#include <cstdint>
#include <string_view>

namespace runmat {

enum class GameState : std::int32_t {
    Menu = 0,
    PreRace = 1,
    Race = 2,
    MiscPreRace = 3,
    MiscRace = 4,
    PreCarBetRace = 5,
    CarBetRace = 6,
};

constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::Menu: return "Menu";
        case GameState::PreRace: return "PreRace";
        case GameState::Race: return "Race";
        case GameState::MiscPreRace: return "MiscPreRace";
        case GameState::MiscRace: return "MiscRace";
        case GameState::PreCarBetRace: return "PreCarBetRace";
        case GameState::CarBetRace: return "CarBetRace";
    }
    return "?";
}

}  // namespace runmat
