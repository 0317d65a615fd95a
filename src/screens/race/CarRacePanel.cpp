/*
 * Turns the cars of a CarRound into race cards and marks each by its team; the base class asks for
 * the list once per activation and then sets up one card per car.
 */
#include "screens/race/CarRacePanel.h"

#include "game/controller/Game.h"
#include "game/rounds/CarRound.h"
#include "race/objects/Car.h"
#include "screens/prerace/CarDisplayElement.h"

namespace runmat {

std::vector<RunmatObject*> CarRacePanel::Objects() const {
    const auto* round = dynamic_cast<const CarRound*>(Game::instance->currentRound.get());
    if (!round) return {};
    return {round->currentCars.begin(), round->currentCars.end()};
}

void CarRacePanel::SetupDisplay(RunmatObject& object, DisplayElement& element) {
    auto* car = dynamic_cast<Car*>(&object);
    auto* card = dynamic_cast<CarDisplayElement*>(&element);
    const ConfigCarPreset* preset = car ? Game::instance->FindCarPreset(*car) : nullptr;
    // A null preset also stands for a failed cast to Car, so car can be dereferenced below.
    if (!card || !preset) return;
    card->Init(*preset, true, true, false);
    card->SetupObject();
    card->SetAltBackground(car->team == Team::Computer);
    card->SetPlayerMark(car->team == Team::Player);
}

}  // namespace runmat
