/*
 * Makes the cards for the bet round's cars and hands the picked cars back to the round.
 * associatedObject is the link: SetupDisplay stores the car there and StartRace casts it back to
 * fill userCars.
 */
#include "screens/prerace/BetPanel.h"

#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "game/setup/PreCarBetRace.h"
#include "screens/prerace/CarDisplayElement.h"

namespace runmat {

void BetPanel::Activate() {
    BasePreRacePanel::Activate();
    // Null when the current round is of another kind; then no cards are made and StartRace returns
    // at once.
    round = dynamic_cast<CarBetRound*>(Game::instance->currentRound.get());
    if (round) SetupBetButtons(round->currentCars);
}

void BetPanel::SetupDisplay(Car& car, DisplayElement& display) {
    auto* card = dynamic_cast<CarDisplayElement*>(&display);
    const ConfigCarPreset* preset = Game::instance->FindCarPreset(car);
    if (card && preset) {
        card->Init(*preset, true, true, false);
        card->SetupObject();
    }
    // Set even when no preset is found, so a card without a preview still stands for its car.
    display.associatedObject = &car;
}

void BetPanel::StartRace() {
    if (!round) return;
    for (DisplayElement* card : selectedElements)
        if (auto* car = dynamic_cast<Car*>(card->associatedObject)) round->userCars.push_back(car);
    round->RegisterObjectsWithCamera();
    Game::instance->GetGameStateBehaviour<PreCarBetRace>()->StartRace();
}

}  // namespace runmat
