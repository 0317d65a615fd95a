/*
 * Fills one bracket race from its record: Init hands each side its team and the colour
 * GetColorForTeam picks, then shows or hides the reward parts. Scene fields left null are skipped.
 */
#include "screens/tournament/TournamentElement.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "screens/tournament/TournamentElementTeam.h"

namespace runmat {

void TournamentElement::Init(const TournamentRaceInfo& info, int reward) {
    if (teamA) {
        teamA->Init(info.TeamA, GetColorForTeam(true, info.TeamAIsPlayer, info.Status));
        teamA->SetIsPlayer(info.TeamAIsPlayer);
    }
    if (teamB) {
        teamB->Init(info.TeamB, GetColorForTeam(false, info.TeamBIsPlayer, info.Status));
        teamB->SetIsPlayer(info.TeamBIsPlayer);
    }
    // A reward of 0 hides both the display and the tick; without a reward display the tick stays
    // hidden too, whatever the reward.
    const bool paid = rewardDisplay != nullptr && reward > 0;
    if (rewardDisplay) rewardDisplay->SetActive(paid);
    if (tick) tick->SetActive(paid);
    if (paid && rewardText) rewardText->SetText(std::to_string(reward));
}

eng::Color TournamentElement::GetColorForTeam(bool isATeam, bool isPlayer,
                                              TournamentRaceStatus result) {
    if (isPlayer) return playerColour;
    switch (result) {
        case TournamentRaceStatus::AWin:
            return isATeam ? winColour : looseColour;
        case TournamentRaceStatus::BWin:
            return isATeam ? looseColour : winColour;
        // Both waiting states share the grey after the switch.
        case TournamentRaceStatus::WaitingToStart:
        case TournamentRaceStatus::WaitingOnPrevious:
            break;
    }
    return waitingColour;
}

}  // namespace runmat
