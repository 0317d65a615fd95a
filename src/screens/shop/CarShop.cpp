/*
 * Builds the team row and the rarity sections in a routine, then turns card presses into
 * purchases, selections and swaps. A press goes through ShowCarOptions, which stores the card in
 * current_ and leads to the purchase dialog, the options box or SelectCarDisplay. The last keeps
 * at most one card in selected_ and calls Swap when the second card is of the other kind. Swap
 * edits the team list through playerTeam_, which points at the list PlayerService returned, and
 * sets changed_ for the close button. The cards exist only once SetUp has finished, which ready_
 * reports.
 */
#include "screens/shop/CarShop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/config/ConfigEnums.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/shop/CarPurchaseDialog.h"
#include "screens/shop/CarShopGroup.h"
#include "screens/shop/CarShopOptions.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

namespace {

// The set-up waits this long after measuring the viewport, so that the
// layout has settled before the cards are made.
constexpr double kSetUpDelay = 0.05;

// Gives null both when nothing was instantiated and when the new object has no CarDisplayElement;
// callers then skip the card.
CarDisplayElement* MakeCard(eng::World& world, const std::string& path,
                            eng::RectTransform* parent) {
    eng::SceneObject* made = world.Instantiate(path, parent);
    return made ? made->GetComponent<CarDisplayElement>() : nullptr;
}

// Searches the name table by value; a rarity missing from it gives an empty section title.
std::string RarityName(Rarity rarity) {
    for (const auto& [name, value] : EnumNames<Rarity>::kValues)
        if (value == rarity) return std::string(name);
    return "";
}

}  // namespace

void CarShop::OnDestroy() {
    onCloseWithChange.Clear();
    UIDialog::OnDestroy();
}

CarShop* CarShop::Open(bool showBG, std::function<void()> onChange) {
    if (!Game::instance) return nullptr;
    CarShop* opened = nullptr;
    // The callback writes to the local variable opened by reference, so it has to run before
    // ShowDialog returns. If it gets no shop, Open returns null.
    Game::instance->ShowDialog<CarShop>(Path, [&](CarShop* shop) {
        if (!shop) return;
        shop->Init(showBG);
        if (onChange) shop->onCloseWithChange.Add(std::move(onChange));
        opened = shop;
    });
    return opened;
}

void CarShop::Init(bool showBG) {
    if (bgImage) bgImage->gameObject().SetActive(showBG);
    // The routine spans several frames, so the card lists are not filled yet when Init returns.
    StartRoutine(SetUp());
    if (carOptions) {
        carOptions->infoButtonPressed.Add([this] {
            if (current_) OpenCarPurchaseDialog();
        });
        // current_ is read at the time of the press, so one listener serves whichever card the box
        // was last shown for.
        carOptions->selectButtonPressed.Add([this] { SelectCarDisplay(current_); });
        carOptions->Hide();
    }
}

eng::Routine CarShop::SetUp() {
    co_await eng::NextFrame();
    if (viewport && Game::instance)
        Game::instance->GetCarMinMaxPositions(*viewport, maxBound_, minBound_);
    co_await eng::Wait(kSetUpDelay);

    // This keeps a pointer to the list instead of a copy, so the replacement in Swap changes the
    // list in place.
    playerTeam_ = &PlayerService::GetTeamCarsList();
    for (const ConfigCarPreset* preset : *playerTeam_) {
        CarDisplayElement* card = MakeCard(world(), teamcarDisplayTemplate, teamSelectionParent);
        if (!card) continue;
        card->gameObject().SetName(TeamCardName);
        card->Init(*preset, true, true, false);
        card->SetupObject();
        card->onClick.Add([this](DisplayElement* d) { ShowCarOptions(d); });
        team_.push_back(card);
    }
    for (const auto& [rarity, presets] : Game::instance->cartsSortedRarity) {
        eng::SceneObject* made = world().Instantiate(carGroupTemplate, sectionParent);
        auto* group = made ? made->GetComponent<CarShopGroup>() : nullptr;
        if (!group) continue;
        if (group->title) group->title->SetText(RarityName(rarity));
        for (const ConfigCarPreset* preset : presets) {
            CarDisplayElement* card = MakeCard(world(), carDisplayTemplate, group->elementParent);
            if (!card) continue;
            card->gameObject().SetName(SectionCardName);
            // Unlike a team card, a section card takes its ownership from the player's cars, and
            // its last flag tells whether the car is already on the team.
            card->Init(*preset, PlayerService::PlayerHasCar(*preset), false, IsOnTeam(*preset));
            PrepareSectionCard(*card);
            card->onClick.Add([this](DisplayElement* d) { ShowCarOptions(d); });
            sections_.push_back(card);
        }
    }
    // Done after the last card is added, so that one rebuild covers all the sections.
    if (layoutGroup) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*layoutGroup);
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(this, [this] {
            // The change is raised before Close, since OnDestroy clears the listeners.
            if (changed_) onCloseWithChange.Raise();
            Close();
        });
    }
    ready_ = true;
}

void CarShop::PrepareSectionCard(CarDisplayElement& card) {
    // The card-preview clip takes the upper-right corner first.
    card.SetupObject(minBound_, maxBound_);
}

// Compares ids, not pointers, so two preset objects with the same id count as the same car. Before
// SetUp has set playerTeam_, the list is asked from the service.
bool CarShop::IsOnTeam(const ConfigCarPreset& preset) const {
    const PlayerService::TeamCars& team =
        playerTeam_ ? *playerTeam_ : PlayerService::GetTeamCarsList();
    return std::any_of(team.begin(), team.end(),
                       [&](const ConfigCarPreset* p) { return p && p->id == preset.id; });
}

// Goes by the card object and not by its car: after a swap the team card shows another car but is
// still a team card.
bool CarShop::IsTeamCard(const CarDisplayElement* card) const {
    return std::find(team_.begin(), team_.end(), card) != team_.end();
}

void CarShop::ShowCarOptions(DisplayElement* display) {
    auto* card = dynamic_cast<CarDisplayElement*>(display);
    if (!card || !card->car()) return;
    current_ = card;
    // While a card is selected, a press on another card completes or moves that selection, so
    // neither the options box nor the purchase dialog opens, even for a car not owned. Team cards
    // skip the box as well.
    if (IsTeamCard(card) || selected_) {
        SelectCarDisplay(card);
        return;
    }
    if (!card->isOwned()) {
        OpenCarPurchaseDialog();
        return;
    }
    if (carOptions) carOptions->Show(card->transform().position(), !IsOnTeam(*card->car()));
}

void CarShop::OpenCarPurchaseDialog() {
    if (!current_ || !current_->car() || !Game::instance) return;
    // The dialog's callbacks run later, when the card or the shop may be gone. The Refs are
    // therefore tested before each use, which raw pointers would not allow.
    eng::Ref<CarDisplayElement> card(current_);
    eng::Ref<CarShop> self(this);
    Game::instance->ShowDialog<CarPurchaseDialog>(
        CarPurchaseDialog::Path, [card, self](CarPurchaseDialog* dialog) {
            if (!dialog || !card) return;
            dialog->Init(*card->car());
            dialog->OnPurchased.Add([card, self] {
                if (!card || !self) return;
                // The purchase makes the car owned but does not put it on the team, hence true for
                // the first flag and false for the last.
                card->Init(*card->car(), true, false, false);
                self->PrepareSectionCard(*card);
            });
            dialog->OnSelectPressed.Add([card, self] {
                if (card && self) self->SelectCarDisplay(card.get());
            });
        });
}

void CarShop::SetTeamAnimations(bool play) {
    for (CarDisplayElement* card : team_) {
        if (play)
            card->PlaySelectedAnimation();
        else
            card->StopSelectedAnimation();
    }
}

void CarShop::Deselect(CarDisplayElement* card) {
    card->StopSelectedAnimation();
    card->SetSelected(false);
}

// Works as a small state machine on selected_. The same card again cancels, a first card is
// marked, a second card of the same kind takes over the mark, and a card of the other kind
// triggers the swap.
void CarShop::SelectCarDisplay(CarDisplayElement* card) {
    if (!card) return;
    if (selected_ == card) {
        Deselect(card);
        SetTeamAnimations(false);
        selected_ = nullptr;
        return;
    }
    if (!selected_) {
        card->PlaySelectedAnimation();
        card->SetSelected(true);
        // Choosing a section card first animates the whole team row, since any of its cards can be
        // the next press that swaps.
        if (!IsTeamCard(card)) SetTeamAnimations(true);
        eng::Log::Info("First selection for " + card->gameObject().name());
        selected_ = card;
        return;
    }
    // Both cards are in the team row or both are in the sections, so there is nothing to swap. The
    // team animations keep running if a section card had started them.
    if (IsTeamCard(selected_) == IsTeamCard(card)) {
        Deselect(selected_);
        eng::Log::Info("Swap selection for " + card->gameObject().name());
        card->PlaySelectedAnimation();
        card->SetSelected(true);
        selected_ = card;
        return;
    }
    CarDisplayElement* teamCard = IsTeamCard(card) ? card : selected_;
    CarDisplayElement* sectionCard = IsTeamCard(card) ? selected_ : card;
    Swap(teamCard, sectionCard);
    // The selection ends here even when Swap returned without changing anything, for example for a
    // car not owned.
    Deselect(selected_);
    Deselect(card);
    SetTeamAnimations(false);
    selected_ = nullptr;
}

// Puts the section card's car in the team card's place. With team A, B, C, swapping B with D gives
// A, D, C. A car already on the team is refused, so a swap cannot add a duplicate.
void CarShop::Swap(CarDisplayElement* teamCard, CarDisplayElement* sectionCard) {
    // Both presets are read before the first Init, because teamCard shows b afterwards and a would
    // be lost for the replacement and the log.
    const ConfigCarPreset* a = teamCard->car();
    const ConfigCarPreset* b = sectionCard->car();
    if (!a || !b || !playerTeam_ || !PlayerService::PlayerHasCar(*b) || IsOnTeam(*b)) return;
    teamCard->Init(*b, true, true, false);
    teamCard->SetupObject();
    std::replace(playerTeam_->begin(), playerTeam_->end(), a, b);
    sectionCard->Init(*b, true, false, true);
    PrepareSectionCard(*sectionCard);
    PlayerService::UpdateTeamCarsList(*playerTeam_);
    changed_ = true;
    eng::Log::Info("Update player team by swapping " + a->id.value_or("") + " with " +
                   b->id.value_or(""));
}

}  // namespace runmat
