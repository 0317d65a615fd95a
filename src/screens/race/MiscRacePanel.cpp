/*
 * Makes the bonus race's cards from the objects of a MiscObjectRound with the plain DisplayElement
 * set-up, and marks one of them by pointer comparison.
 */
#include "screens/race/MiscRacePanel.h"

#include "game/controller/Game.h"
#include "game/rounds/MiscObjectRound.h"
#include "race/objects/RoundRunmatObject.h"
#include "screens/prerace/DisplayElement.h"

namespace runmat {

std::vector<RunmatObject*> MiscRacePanel::Objects() const {
    const auto* round = dynamic_cast<const MiscObjectRound*>(Game::instance->currentRound.get());
    if (!round) return {};
    return {round->currentObjects.begin(), round->currentObjects.end()};
}

void MiscRacePanel::SetupDisplay(RunmatObject& object, DisplayElement& element) {
    const auto* round = dynamic_cast<const MiscObjectRound*>(Game::instance->currentRound.get());
    element.Init(object);
    element.SetupObject();
    // Without a MiscObjectRound this is false, so the card is still set up, but as one the player
    // did not pick.
    const bool mine = round && &object == round->userObject;
    element.SetSelected(mine);
    element.SetAltBackground(!mine);
    element.SetPlayerMark(mine);
}

}  // namespace runmat
