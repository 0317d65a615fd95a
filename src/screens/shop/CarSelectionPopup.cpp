/*
 * Builds a card for each owned car that has a preset and lets presses on the cards change the list
 * of picks. The list stays in picking order, which decides both the card dropped on an overflow
 * and the order given to onClose. Init sets the confirm button from maxSelection, so that value
 * must be in place first. A press ends in UpdateConfirm, which keeps the button in step with the
 * number of picks.
 */
#include "screens/shop/CarSelectionPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "screens/prerace/CarDisplayElement.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void CarSelectionPopup::Init() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save || !Game::instance) return;
    if (carViewportArea) Game::instance->GetCarMinMaxPositions(*carViewportArea, max_, min_);
    cards_.clear();
    selectedDisplays_.clear();
    for (const std::string& id : save->ownedCars) {
        const ConfigCarPreset* preset = Game::instance->FindCarPreset(id);
        // An owned id without a preset gets no card, so there can be fewer cards than owned cars.
        if (!preset) continue;
        eng::SceneObject* made = world().Instantiate(carDisplayTemplate, carDisplayParent);
        auto* card = made ? made->GetComponent<CarDisplayElement>() : nullptr;
        if (!card) continue;
        made->SetName(CardName);
        card->Init(*preset, true, true, false);
        card->SetupObject(min_, max_);
        card->onClick.Add([this](DisplayElement* pressed) { OnCardPressed(pressed); });
        cards_.push_back(card);
    }
    if (confirmButton) {
        confirmButton->onClick.RemoveAllListeners();
        confirmButton->onClick.AddListener(this, [this] { Confirm(); });
    }
    UpdateTitle();
    UpdateConfirm();
}

std::string CarSelectionPopup::GetTitleText() {
    return fmt::format("Select {} {}", maxSelection, maxSelection == 1 ? "Car" : "Cars");
}

void CarSelectionPopup::OnCardPressed(DisplayElement* card) {
    auto it = std::find(selectedDisplays_.begin(), selectedDisplays_.end(), card);
    if (it != selectedDisplays_.end()) {
        Unpick(card);
        UpdateConfirm();
        return;
    }
    // With maxSelection 2 and picks A, B, pressing C unpicks A and leaves B, C. The empty test
    // keeps front() valid when maxSelection is 0 or less.
    if (static_cast<int>(selectedDisplays_.size()) >= maxSelection && !selectedDisplays_.empty())
        Unpick(selectedDisplays_.front());
    selectedDisplays_.push_back(card);
    card->SetSelected(true);
    auto* carCard = dynamic_cast<CarDisplayElement*>(card);
    if (selectedCarDisplay && carCard && carCard->car()) {
        selectedCarDisplay->Init(*carCard->car(), true, true, false);
        selectedCarDisplay->SetupObject();
    }
    UpdateConfirm();
}

void CarSelectionPopup::Unpick(DisplayElement* card) {
    card->SetSelected(false);
    selectedDisplays_.erase(std::remove(selectedDisplays_.begin(), selectedDisplays_.end(), card),
                            selectedDisplays_.end());
}

void CarSelectionPopup::UpdateConfirm() {
    if (confirmButton)
        confirmButton->SetInteractable(static_cast<int>(selectedDisplays_.size()) == maxSelection);
}

void CarSelectionPopup::Confirm() {
    // Confirm is public and can be called without the button, so the count is tested here too.
    if (static_cast<int>(selectedDisplays_.size()) != maxSelection) return;
    std::vector<const ConfigCarPreset*> picked;
    for (DisplayElement* card : selectedDisplays_)
        if (auto* carCard = dynamic_cast<CarDisplayElement*>(card))
            picked.push_back(carCard->car());
    // Raised before Close because OnDestroy clears the listeners.
    onClose.Raise(picked);
    Close();
}

}  // namespace runmat
