/*
 * Fills the bet race's cards from the current round, which both overrides look up afresh and
 * accept only as a CarBetRound; with any other round the list is empty, so the base class makes no
 * cards.
 */
#include "screens/race/BetCarRacePanel.h"

#include <algorithm>

#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "race/objects/Car.h"
#include "screens/prerace/CarDisplayElement.h"

namespace runmat {

std::vector<RunmatObject*> BetCarRacePanel::Objects() const {
    const auto* round = dynamic_cast<const CarBetRound*>(Game::instance->currentRound.get());
    if (!round) return {};
    return {round->currentCars.begin(), round->currentCars.end()};
}

void BetCarRacePanel::SetupDisplay(RunmatObject& object, DisplayElement& element) {
    auto* car = dynamic_cast<Car*>(&object);
    auto* card = dynamic_cast<CarDisplayElement*>(&element);
    const auto* round = dynamic_cast<const CarBetRound*>(Game::instance->currentRound.get());
    const ConfigCarPreset* preset = car ? Game::instance->FindCarPreset(*car) : nullptr;
    // A null preset also covers an object that is not a Car, so this one test guards both.
    if (!card || !preset || !round) return;
    card->Init(*preset, true, true, false);
    card->SetupObject();
    // Picked means this very Car object is in userCars; the comparison is by pointer.
    const bool picked =
        std::find(round->userCars.begin(), round->userCars.end(), car) != round->userCars.end();
    card->SetSelected(picked);
    card->SetAltBackground(!picked);
    card->SetPlayerMark(picked);
}

}  // namespace runmat
