#include "screens/prerace/PreRacePanel.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/rounds/CarRound.h"
#include "game/setup/PreRaceState.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"

namespace runmat {

void PreRacePanel::Activate() {
    UIGameStateBehaviour::Activate();
    const Game& game = *Game::instance;
    const auto* round = dynamic_cast<const CarRound*>(game.currentRound.get());
    if (!matchText || !round) return;
    const PlayerSave* save = PlayerSaveStore::Save();
    std::string other = round->otherTeamName;
    if (game.nextTournamentRace) {
        const TournamentRaceInfo& race = *game.nextTournamentRace;
        other = (race.TeamAIsPlayer ? race.TeamB : race.TeamA).value_or(other);
    }
    matchText->SetText(fmt::format("{} (YOU) vs {}\nWin {} coins", save->username.value_or("Player"),
                                   other, round->winReward));
}

void PreRacePanel::StartRace() {
    Game::instance->GetGameStateBehaviour<PreRaceState>()->StartRace();
}

void PreRacePanel::BackToMenu() {
    Game::instance->CancelRound();
    Game::instance->SetGameState(GameState::Menu);
}

}  // namespace runmat
