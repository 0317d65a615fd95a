/*
 * Connects the menu's buttons to game state changes and keeps the status line in step with the
 * save. Start wires the handlers, while Activate refreshes the text each time the panel is shown.
 * Team and bet races go straight to their set-up states; the tournament button opens a screen, and
 * StartTournamentRace is a separate entry point that starts the race itself.
 */
#include "screens/mainui/MenuPanel.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "screens/settings/MenuSideBar.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat {

void MenuPanel::Start() {
    if (titleCardChanger) titleCardChanger->SetActive(true);
    if (vsRaceButton) vsRaceButton->onClick.AddListener([this] { StartTeamRace(); });
    if (betRaceButton) betRaceButton->onClick.AddListener([this] { StartBetRace(); });
    // The tournament screen shows the bracket and the wait, and starts the race.
    if (tournamentButton)
        tournamentButton->onClick.AddListener([this] {
            // The side bar is looked up at each click, so it need not exist when the handler is
            // wired.
            if (auto* bar = GetComponentInChildren<MenuSideBar>()) bar->OpenTournament();
        });
    // Bonus races come only through the round sequence.
    if (miscButton) miscButton->gameObject().SetActive(false);
    if (titleCardStartButton) {
        // Clearing the old listeners leaves OnTitleCardPlay as the only handler added from code.
        titleCardStartButton->onClick.RemoveAllListeners();
        titleCardStartButton->SetLabelText("Play");
        titleCardStartButton->onClick.AddListener([this] { OnTitleCardPlay(); });
    }
}

void MenuPanel::Activate() {
    UIGameStateBehaviour::Activate();
    Refresh();
}

void MenuPanel::OnTitleCardPlay() {
    if (titleCardChanger) titleCardChanger->SetActive(false);
    const PlayerSave* save = PlayerSaveStore::Save();
    // With no rounds on the save, the player skips the menu and goes to the race set-up.
    if (save && save->roundNumber == 0) Game::instance->SetGameState(GameState::PreRace);
}

void MenuPanel::Refresh() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (statusText && save)
        statusText->SetText(
            fmt::format("{}  ·  {} races", save->username.value_or("Player"), save->roundNumber));
}

void MenuPanel::StartTeamRace() {
    Game::instance->SetGameState(GameState::PreRace);
}

void MenuPanel::StartBetRace() {
    Game::instance->SetGameState(GameState::PreCarBetRace);
}

bool MenuPanel::TournamentRaceAvailable() {
    if (!PlayerSaveStore::Save() || !TournamentService::CanRace()) return false;
    // The result is not used; the call comes first so that GetNextRace is asked after the
    // tournament has been fetched.
    TournamentService::GetNewOrCurrentTournamentInfo();
    return TournamentService::GetNextRace() != nullptr;
}

bool MenuPanel::StartTournamentRace() {
    if (!TournamentRaceAvailable()) return false;
    const PlayerService::TeamCars& team = PlayerService::GetTeamCarsList();
    // The team is copied into the game before the tournament race is started.
    Game::instance->tournamentSelectedCars.assign(team.begin(), team.end());
    TournamentService::StartRaceAsTournament(TournamentService::GetNextRace());
    return true;
}

}  // namespace runmat
