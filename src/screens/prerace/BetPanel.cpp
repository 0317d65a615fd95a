#include "screens/prerace/BetPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "game/setup/PreCarBetRace.h"
#include "race/objects/Car.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

std::vector<Car*> BetPanel::Cars() const {
    const auto* round = dynamic_cast<const CarBetRound*>(Game::instance->currentRound.get());
    return round ? round->currentCars : std::vector<Car*>{};
}

void BetPanel::Activate() {
    UIGameStateBehaviour::Activate();
    picks_.clear();
    Refresh();
}

void BetPanel::Refresh() {
    const std::vector<Car*> cars = Cars();
    for (std::size_t i = 0; i < pickButtons.size(); ++i) {
        CustomButton* button = pickButtons[i];
        const bool shown = i < cars.size();
        button->gameObject().SetActive(shown);
        if (!shown) continue;
        const bool picked = std::find(picks_.begin(), picks_.end(), cars[i]) != picks_.end();
        button->SetLabelText((picked ? "* " : "") + cars[i]->gameObject().name());
    }
    if (startButton) startButton->SetInteractable(!picks_.empty());
}

void BetPanel::TogglePick(int index) {
    const std::vector<Car*> cars = Cars();
    if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) return;
    Car* car = cars[static_cast<std::size_t>(index)];
    auto it = std::find(picks_.begin(), picks_.end(), car);
    if (it != picks_.end())
        picks_.erase(it);
    else if (static_cast<int>(picks_.size()) < maxPicks)
        picks_.push_back(car);
    Refresh();
}

void BetPanel::StartRace() {
    auto* round = dynamic_cast<CarBetRound*>(Game::instance->currentRound.get());
    if (!round || picks_.empty()) return;
    round->userCars = picks_;
    round->RegisterObjectsWithCamera();
    Game::instance->GetGameStateBehaviour<PreCarBetRace>()->StartRace();
}

void BetPanel::BackToMenu() {
    Game::instance->CancelRound();
    Game::instance->SetGameState(GameState::Menu);
}

}  // namespace runmat
