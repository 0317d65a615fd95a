#include "app/QuickStart.h"

#include "game/controller/Game.h"
#include "game/setup/PreRaceState.h"

namespace runmat {

void QuickStart::Start() {
    StartRoutine(StartTeamRace());
}

eng::Routine QuickStart::StartTeamRace() {
    // The controller finishes its own start-up (save, menu) in its first frame.
    co_await eng::NextFrame();
    Game* game = Game::instance;
    if (!game) co_return;
    game->SetGameState(GameState::PreRace);
    co_await eng::Wait(settleSeconds);
    game = Game::instance;
    if (!game || game->GetGameState() != GameState::PreRace) co_return;
    if (auto* setup = game->GetGameStateBehaviour<PreRaceState>()) setup->StartRace();
}

}  // namespace runmat
