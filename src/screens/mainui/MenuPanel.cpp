#include "screens/mainui/MenuPanel.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void MenuPanel::Activate() {
    UIGameStateBehaviour::Activate();
    Refresh();
}

void MenuPanel::Refresh() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (statusText && save)
        statusText->SetText(fmt::format("{} - races played: {}", save->username.value_or("Player"),
                                        save->roundNumber));
    if (tournamentButton) tournamentButton->SetInteractable(TournamentRaceAvailable());
}

void MenuPanel::StartTeamRace() {
    Game::instance->SetGameState(GameState::PreRace);
}

void MenuPanel::StartBetRace() {
    Game::instance->SetGameState(GameState::PreCarBetRace);
}

bool MenuPanel::TournamentRaceAvailable() {
    if (!PlayerSaveStore::Save() || !TournamentService::CanRace()) return false;
    TournamentService::GetNewOrCurrentTournamentInfo();
    return TournamentService::GetNextRace() != nullptr;
}

bool MenuPanel::StartTournamentRace() {
    if (!TournamentRaceAvailable()) return false;
    const PlayerService::TeamCars& team = PlayerService::GetTeamCarsList();
    Game::instance->tournamentSelectedCars.assign(team.begin(), team.end());
    TournamentService::StartRaceAsTournament(TournamentService::GetNextRace());
    return true;
}

}  // namespace runmat
