/*
 * Shows both teams before a race, with cards built from PreRaceState's playerCars and cpuCars on
 * activation and destroyed on deactivation. The start button hands over to PreRaceState. A press
 * on a player card or the shop button hides the panel and opens the car shop, whose events show
 * the panel again and, after a team change, refill the existing player cards. Awake looks up
 * preRaceState_, and without it Activate builds no cards.
 */
#include "screens/prerace/PreRacePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/rounds/BaseRound.h"
#include "game/setup/PreRaceState.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/objects/Car.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/prerace/CardGrid.h"
#include "screens/shop/CarShop.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void PreRacePanel::Awake() {
    preRaceState_ =
        Game::instance ? Game::instance->GetGameStateBehaviour<PreRaceState>() : nullptr;
    if (startRaceButton) {
        startRaceButton->SetLabelText("Start");
        startRaceButton->onClick.RemoveAllListeners();
        startRaceButton->onClick.AddListener([this] {
            if (preRaceState_) preRaceState_->StartRace();
        });
    }
    if (carshopButton) carshopButton->onClick.AddListener([this] { OpenCarShop(); });
}

// Asks whether the shop's template exists without opening it. The shop button, the player cards
// and OpenCarShop all go by this answer.
bool PreRacePanel::HasCarShop() {
    return Game::instance && Game::instance->world().resources().HasTemplate(carShopPath);
}

void PreRacePanel::Activate() {
    UIGameStateBehaviour::Activate();
    if (!preRaceState_) return;
    const Game& game = *Game::instance;
    if (carshopButton) carshopButton->gameObject().SetActive(HasCarShop());
    for (Car* car : preRaceState_->playerCars) {
        if (!car || !playerTeamParent) continue;
        auto* card =
            CardGrid::Make<CarDisplayElement>(world(), carDisplayTemplate, *playerTeamParent);
        ShowPlayerCar(*card, *car);
        // Added here and not in ShowPlayerCar, which runs again on the same card after a team
        // change and would add a second handler.
        card->onClick.Add([this](DisplayElement*) { OpenCarShop(); });
        playercarDisplays.push_back(card);
    }
    for (const ConfigCarPreset* preset : preRaceState_->cpuCars) {
        if (!preset || !cpuTeamParent) continue;
        auto* card = CardGrid::Make<CarDisplayElement>(world(), carDisplayTemplate, *cpuTeamParent);
        card->Init(*preset, true, true, false);
        card->SetupObject();
        card->SetAltBackground(true);
        // The opponent's cards have no action, so their buttons are off.
        if (card->button) card->button->SetEnabled(false);
        cpucarDisplays.push_back(card);
    }
    const PlayerSave* save = PlayerSaveStore::Save();
    if (playerTeamName && save) playerTeamName->SetText(save->username.value_or("Player"));
    if (otherTeamName) otherTeamName->SetText(CardGrid::OtherTeamName());
    if (winningsText && game.currentRound)
        winningsText->SetText(std::to_string(game.currentRound->winReward));
    StartRoutine(CardGrid::FixGrids(gridLayouts));
}

// Fills a new card and also refills a used one, since Init drops the old preview. A car without a
// preset leaves the card as it was.
void PreRacePanel::ShowPlayerCar(CarDisplayElement& card, Car& car) {
    const ConfigCarPreset* preset = Game::instance->FindCarPreset(car);
    if (!preset) return;
    card.Init(*preset, true, true, false);
    card.SetupObject();
    card.SetAltBackground(false);
    card.SetPlayerMark(true);
    // Without a car shop the card has nothing to open.
    if (card.button) card.button->SetEnabled(HasCarShop());
}

void PreRacePanel::Deactivate() {
    UIGameStateBehaviour::Deactivate();
    CardGrid::DestroyAll(world(), playercarDisplays);
    CardGrid::DestroyAll(world(), cpucarDisplays);
}

void PreRacePanel::OpenCarShop() {
    if (!HasCarShop()) return;
    // Hides the object without calling Deactivate here, so the card lists remain for
    // RedrawPlayerCards. If no shop can be shown, the panel comes straight back; otherwise the
    // player would be left without a screen.
    gameObject().SetActive(false);
    auto* shop = Game::instance->ShowDialog<CarShop>(carShopPath);
    if (!shop) {
        gameObject().SetActive(true);
        return;
    }
    shop->Init(true);
    // Raised before Closed when the team changed: the belt and the cards
    // follow the new team.
    shop->onCloseWithChange.Add([this] { RedrawPlayerCards(); });
    shop->Closed.Add([this](const std::string&) { gameObject().SetActive(true); });
}

void PreRacePanel::RedrawPlayerCards() {
    if (!preRaceState_) return;
    // The team has to be rebuilt first, because the cards are filled from playerCars.
    preRaceState_->ClearAndSetupPlayerCars();
    const std::vector<Car*>& cars = preRaceState_->playerCars;
    // Cards and cars are paired by index up to the shorter list: with 3 cards and 2 cars the third
    // card stays as it was, and with more cars than cards no card is added.
    for (std::size_t i = 0; i < playercarDisplays.size() && i < cars.size(); ++i)
        if (cars[i]) ShowPlayerCar(*playercarDisplays[i], *cars[i]);
}

}  // namespace runmat
