#include "app/QuickStart.h"

#include "game/controller/Game.h"
#include "game/setup/PreRaceState.h"
#include "screens/race/RaceEndDialog.h"
#include "uikit/buttons/CustomButton.h"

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
    if (pressReplay) StartRoutine(PressReplay());
}

eng::Routine QuickStart::PressReplay() {
    co_await eng::WaitUntil([] {
        return Game::instance && Game::instance->GetDialog<RaceEndDialog>(RaceEndDialog::Id);
    });
    // The dialog's pop-in, as a player would see it before pressing.
    co_await eng::Wait(0.5);
    if (Game::instance)
        if (auto* dialog = Game::instance->GetDialog<RaceEndDialog>(RaceEndDialog::Id))
            if (dialog->replayButton) dialog->replayButton->onClick.Invoke();
}

}  // namespace runmat
