/*
 * Builds a card from a car preset in two steps: Init records the flags, sets the badges and price
 * and spawns the preview, then SetupObject stills the preview and sets its colours. SetupObject
 * reads levelMet_, inTeam_ and carOnly_, so Init has to run first. With carOnly on, the price,
 * owned, lock and team marks are hidden.
 */
#include "screens/prerace/CarDisplayElement.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/config/ConfigCarPreset.h"
#include "player/PlayerService.h"
#include "race/objects/Car.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat {

// The badge is found as the parent of the unlock text, so moving that text in the template changes
// which object is shown and hidden.
eng::SceneObject* CarDisplayElement::LockBadge() const {
    if (!levelUnlockText || !levelUnlockText->transform().parent()) return nullptr;
    return &levelUnlockText->transform().parent()->gameObject();
}

void CarDisplayElement::Init(const ConfigCarPreset& car, bool owned, bool carOnly, bool inTeam) {
    // The base Init destroys an earlier preview, so the same card can be filled again with another
    // preset.
    DisplayElement::Init();
    spawnedCar_ = nullptr;
    // Held by pointer, so the preset must live as long as the card uses it. SetRarityBG below
    // already reads the rarity through it.
    car_ = &car;
    inTeam_ = inTeam;
    carOnly_ = carOnly;
    owned_ = owned;
    // Reaching the level is enough: a player at level 5 meets an unlockLevel of 5, one at level 4
    // does not.
    levelMet_ = PlayerService::GetPlayerLevel() >= car.unlockLevel;
    SetRarityBG(inTeam);
    eng::SceneObject* lock = LockBadge();
    if (carOnly) {
        if (ownedIndicator) ownedIndicator->SetActive(false);
        if (costArea) costArea->gameObject().SetActive(false);
        if (lock) lock->SetActive(false);
        if (inTeamIndicator) inTeamIndicator->SetActive(false);
    } else {
        if (costText) costText->SetText(owned ? "Owned" : fmt::format("${}", car.cost));
        if (ownedIndicator) ownedIndicator->SetActive(owned);
        if (costArea) costArea->gameObject().SetActive(!owned);
        if (costChanger) costChanger->SetActive(!car.buyWithVideoAd);
        if (levelUnlockText) levelUnlockText->SetText(std::to_string(car.unlockLevel));
        if (lock) lock->SetActive(!levelMet_);
        if (button) button->SetInteractable(true);
        if (inTeamIndicator) inTeamIndicator->SetActive(inTeam);
    }
    const eng::Template* tmpl = PlayerService::GetCarPresetTemplate(car);
    if (!tmpl || !objectParent) return;
    eng::SceneObject* copy = world().Instantiate(tmpl, objectParent);
    if (!copy) return;
    copy->SetName(car.id.value_or(""));
    spawnedCar_ = copy->GetComponent<Car>();
    AdoptPreview(*copy, previewScale);
}

void CarDisplayElement::SetRarityBG(bool inTeam) {
    const Game* game = Game::instance;
    if (!useRarityBg || !bgImage || !game || !car_) return;
    if (inTeam) {
        bgImage->SetSprite(game->greyBgSprite);
        return;
    }
    const auto index = static_cast<std::size_t>(car_->rarity);
    // A rarity beyond the list leaves the background as it was instead of reading past the end.
    if (index < game->raritySprites.size()) bgImage->SetSprite(game->raritySprites[index]);
}

void CarDisplayElement::SetupObject(std::optional<eng::Vec3> maxBound,
                                    std::optional<eng::Vec3> minBound) {
    DisplayElement::SetupObject(maxBound, minBound);
    if (spawnedCar_) spawnedCar_->canMove = false;
    if (!preview_) return;
    // A car-only card shows a car that is on the belt now, so only a shop
    // card hides a locked car as a silhouette.
    const bool locked = !levelMet_ && !carOnly_;
    // A locked shop card is black and grey, an unlocked team card in the shop is grey only, and a
    // car-only card keeps its colours. The float is written in both cases, so a 0 also clears an
    // earlier grey.
    const bool grey = (inTeam_ && !carOnly_) || locked;
    for (eng::MeshRenderer* r : preview_->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        eng::Material& m = r->material();
        // The paint is the material's own colour here, so a met level keeps
        // it rather than tinting white.
        if (locked) m.SetColor(eng::Material::kColorProperty, eng::Color(0.0f, 0.0f, 0.0f, 1.0f));
        m.SetFloat("Greyscale", grey ? 1.0f : 0.0f);
    }
}

void CarDisplayElement::SetSelected(bool active) {
    DisplayElement::SetSelected(active);
    // Deselecting brings the owned mark back on an owned shop card; a car-only card keeps it
    // hidden, as Init left it.
    if (!active && owned_ && !carOnly_ && ownedIndicator) ownedIndicator->SetActive(true);
}

}  // namespace runmat
