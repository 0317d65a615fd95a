#pragma once
// One entry of a state table set in the scene: a state and the component
// (game-side state or UI panel) that belongs to it.

#include "game/controller/GameState.h"

namespace runmat {

class GameStateBehaviour;

struct GameStateSet {
    GameState state = GameState::Menu;
    GameStateBehaviour* behaviour = nullptr;
};

}  // namespace runmat
