/*
 * Init builds the dialog for one car: it spawns the model, fills in colour, stats and name, then
 * chooses between three modes, owned, video or coins, and wires the buttons to match. Buying goes
 * through PlayerService, and OnPurchased then tells the listeners; an owned car raises
 * OnSelectPressed instead. The dialog keeps a pointer to the caller's preset and reads it on a
 * later click, so the preset must outlive the dialog.
 */
#include "screens/shop/CarPurchaseDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/save/PlayerSave.h"
#include "player/AdsService.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "race/objects/Car.h"
#include "screens/shop/CarStatUI.h"
#include "uikit/audio/AudioService.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat {

namespace {

constexpr int kUiLayer = 5;

// "#RRGGBB" or "#RRGGBBAA"; white for anything else.
eng::Color ParseHtmlColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return eng::Color(1.0f);
    unsigned long value = 0;
    try {
        // stoul throws when no hex digit follows the '#', as in "#zzzzzz", and the catch turns
        // that into white.
        value = std::stoul(text.substr(1), nullptr, 16);
    } catch (const std::exception&) {
        return eng::Color(1.0f);
    }
    // The short form gets an alpha of 255 so that both forms unpack alike: "#FF8000" becomes
    // 0xFF8000FF, which gives red 1, green 128 / 255, blue 0 and alpha 1.
    if (text.size() == 7) value = (value << 8) | 0xFF;
    return {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
            ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
}

}  // namespace

std::string CarPurchaseDialog::DisplayName(const std::string& id) {
    std::string name = id;
    // True at the start and after each underscore. Any other character ends it, a digit too, so
    // "3d_car" becomes "3d Car" with the first d left small.
    bool wordStart = true;
    for (char& c : name) {
        if (c == '_') {
            c = ' ';
            wordStart = true;
            continue;
        }
        if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        wordStart = false;
    }
    return name;
}

void CarPurchaseDialog::OnDestroy() {
    // Both events drop their listeners before the base class tears down, so a raise after this
    // point reaches nobody.
    OnPurchased.Clear();
    OnSelectPressed.Clear();
    UIDialog::OnDestroy();
}

void CarPurchaseDialog::Init(const ConfigCarPreset& car) {
    car_ = &car;
    SpawnCar(car);
    if (costChanger) costChanger->SetActive(!car.buyWithVideoAd);
    if (rarityBgImage && Game::instance && Game::instance->config.root) {
        const auto& colours = Game::instance->config.root->rarityColours;
        const auto index = static_cast<std::size_t>(car.rarity);
        // A rarity beyond the configured colours leaves the image as it was.
        if (index < colours.size()) rarityBgImage->SetColor(ParseHtmlColour(colours[index]));
    }
    if (statUI) statUI->Init(car);
    if (nameText) nameText->SetText(DisplayName(car.id.value_or("")));

    const PlayerSave* save = PlayerSaveStore::Save();
    // Ownership is tested before the way of buying, so an owned video car offers "Select" and not
    // another advert.
    if (PlayerService::PlayerHasCar(car)) {
        if (purchaseButton) {
            purchaseButton->SetLabelText("Select");
            // Old handlers go first, so that calling Init again does not make one click act twice.
            purchaseButton->onClick.RemoveAllListeners();
            purchaseButton->onClick.AddListener(this, [this] {
                OnSelectPressed.Raise();
                Close();
            });
            purchaseButton->gameObject().SetActive(true);
            purchaseButton->SetInteractable(true);
        }
        if (watchAdButton) watchAdButton->gameObject().SetActive(false);
        if (costDisplay) costDisplay->SetActive(false);
    } else if (car.buyWithVideoAd) {
        if (watchAdButton) {
            watchAdButton->onClick.RemoveAllListeners();
            watchAdButton->onClick.AddListener(this, [this] { BuyWithVideo(); });
        }
    } else {
        if (costText) costText->SetText(std::to_string(car.cost));
        if (purchaseButton) {
            // Money equal to the cost is enough, and a missing save counts as too little. This
            // only sets the button's state; PurchaseCar decides again on the click.
            const bool affordable = save && save->money >= car.cost;
            const bool levelMet = PlayerService::GetPlayerLevel() >= car.unlockLevel;
            purchaseButton->SetInteractable(affordable && levelMet);
            purchaseButton->onClick.RemoveAllListeners();
            purchaseButton->onClick.AddListener(this, [this] { BuyWithCoins(); });
            purchaseButton->SetLabelText("Buy");
        }
    }
    if (cancelButton) {
        cancelButton->onClick.RemoveAllListeners();
        cancelButton->onClick.AddListener(this, [this] { Close(); });
        cancelButton->SetLabelText("No Thanks");
    }
}

void CarPurchaseDialog::SpawnCar(const ConfigCarPreset& car) {
    const eng::Template* source = PlayerService::GetCarPresetTemplate(car);
    // Without a template or a parent there is no model and spawnedCar_ stays null, while Init
    // still fills in the rest of the dialog.
    if (!source || !carParent) return;
    eng::SceneObject* copy = world().Instantiate(source, carParent);
    if (!copy) return;
    spawnedCar_ = copy->GetComponent<Car>();
    if (spawnedCar_) {
        // The copy is for show: the car may not move and its component is disabled. A kinematic
        // body also ignores gravity and forces, so the model stays where it was placed.
        spawnedCar_->canMove = false;
        spawnedCar_->SetEnabled(false);
    }
    if (auto* body = copy->GetComponent<eng::Rigidbody>()) body->SetKinematic(true);
    Game::SetLayerOnAllRenderers(kUiLayer, copy->transform());
}

void CarPurchaseDialog::BuyWithCoins() {
    PlayerSave* save = PlayerSaveStore::Save();
    if (!save || !car_) return;
    // Taken before the purchase so that the display receives the real change: 500 before and 380
    // after pass -120.
    const int before = save->money;
    if (PlayerService::PurchaseCar(*car_)) {
        AudioService::instance(world()).PlaySoundEffect(purchaseSound);
        if (Game::instance) Game::instance->UpdatePlayerMoney(save->money - before);
        // Raised before Close, because closing destroys this dialog and OnDestroy clears the
        // listeners.
        OnPurchased.Raise();
    }
    // Reached after a refusal too; then there is no sound, no money update and no OnPurchased.
    Close();
}

void CarPurchaseDialog::BuyWithVideo() {
    // The advert can outlast the dialog, so the callback tests the Ref before it reads car_ or
    // raises anything.
    eng::Ref<CarPurchaseDialog> self(this);
    AdsService::ShowVideoAd(
        [self] {
            if (!self || !self->car_) return;
            PlayerService::PurchaseVideoAdCar(*self->car_);
            self->OnPurchased.Raise();
            self->Close();
        },
        [] { eng::Log::Error("Video ad was not watched fully!"); });
}

}  // namespace runmat
