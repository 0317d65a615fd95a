/*
 * Writes one side's name, background colour and player mark; each scene field may be null and is
 * then skipped.
 */
#include "screens/tournament/TournamentElementTeam.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace runmat {

void TournamentElementTeam::Init(const std::optional<std::string>& teamname, eng::Color bgColour) {
    // A missing and an empty name are treated alike.
    if (teamName) teamName->SetText(teamname && !teamname->empty() ? *teamname : UndecidedName);
    if (!teamBG) return;
    teamBG->SetColor(bgColour);
    teamBG->SetVerticesDirty();
}

void TournamentElementTeam::SetIsPlayer(bool isPlayer) {
    if (playerMark) playerMark->SetActive(isPlayer);
}

}  // namespace runmat
