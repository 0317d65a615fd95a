/*
 * Makes the cards for the bonus round's objects and gives the picked object to the round, with
 * associatedObject linking card and object.
 */
#include "screens/prerace/MiscPanel.h"

#include "game/controller/Game.h"
#include "game/rounds/MiscObjectRound.h"

namespace runmat {

void MiscPanel::Activate() {
    BasePreRacePanel::Activate();
    miscRound = dynamic_cast<MiscObjectRound*>(Game::instance->currentRound.get());
    if (miscRound) SetupBetButtons(miscRound->currentObjects);
}

void MiscPanel::SetupDisplay(RoundRunmatObject& object, DisplayElement& display) {
    display.Init(object);
    display.SetupObject();
    display.associatedObject = &object;
}

void MiscPanel::StartRace() {
    if (!miscRound || selectedElements.empty()) return;
    // maxSelectable stays at the base's 1, so the front card is the whole pick.
    miscRound->userObject =
        dynamic_cast<RoundRunmatObject*>(selectedElements.front()->associatedObject);
    // The round has its object before the state changes, so the race state finds it in place.
    miscRound->RegisterObjectsWithCamera();
    Game::instance->SetGameState(GameState::MiscRace);
}

}  // namespace runmat
