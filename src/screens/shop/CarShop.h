#pragma once
// The car shop: the player's team in a row at the top and every configured
// car below in one section per rarity. A card not owned opens the purchase
// dialog; an owned one the options box (Info, Select). Selecting a team card
// and a section card of an owned car outside the team swaps them, keeping
// the team order, and saves the team; closing the shop after a swap raises
// onCloseWithChange (the pre-race screen then redraws the team on the belt).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/MathTypes.h"
#include "player/PlayerService.h"
#include "uikit/dialogs/UIDialog.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace runmat {

class CarDisplayElement;
class CarShopOptions;
class CustomButton;
class DisplayElement;
struct ConfigCarPreset;

class CarShop : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/CarShop";
    static constexpr const char* Id = "CarShop";
    // Every card of a kind has the same name: a player sees "a car card", not
    // twenty different buttons.
    static constexpr const char* TeamCardName = "TeamCar";
    static constexpr const char* SectionCardName = "ShopCar";

    eng::Event<> onCloseWithChange;

    // Scene-editor fields.
    std::string carDisplayTemplate;
    std::string teamcarDisplayTemplate;
    CarShopOptions* carOptions = nullptr;
    eng::RectTransform* teamSelectionParent = nullptr;
    std::string carGroupTemplate;
    eng::RectTransform* sectionParent = nullptr;
    eng::RectTransform* viewport = nullptr;
    eng::RectTransform* layoutGroup = nullptr;
    CustomButton* closeButton = nullptr;
    eng::Image* bgImage = nullptr;

    // Opens the shop on the game's dialog root (the main menu without its
    // background, the pre-race screen with it); onChange runs when it closes
    // after the team changed. Nullptr when the shop was already open.
    static CarShop* Open(bool showBG, std::function<void()> onChange = {});

    void Init(bool showBG);
    void ShowCarOptions(DisplayElement* display);
    void SelectCarDisplay(CarDisplayElement* carDisplay);
    void OpenCarPurchaseDialog();
    bool IsOnTeam(const ConfigCarPreset& preset) const;

    const std::vector<CarDisplayElement*>& teamDisplayElements() const { return team_; }
    const std::vector<CarDisplayElement*>& sectionDisplayElements() const { return sections_; }
    CarDisplayElement* currentlySelectedElement() const { return selected_; }
    bool playerTeamHasChanged() const { return changed_; }
    // Whether the cards exist (the set-up runs over the first frames).
    bool ready() const { return ready_; }

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }
    void OnDestroy() override;

  private:
    eng::Routine SetUp();
    bool IsTeamCard(const CarDisplayElement* card) const;
    void SetTeamAnimations(bool play);
    void Deselect(CarDisplayElement* card);
    void Swap(CarDisplayElement* teamCard, CarDisplayElement* sectionCard);
    void PrepareSectionCard(CarDisplayElement& card);

    std::vector<CarDisplayElement*> team_;
    std::vector<CarDisplayElement*> sections_;
    CarDisplayElement* selected_ = nullptr;
    CarDisplayElement* current_ = nullptr;
    PlayerService::TeamCars* playerTeam_ = nullptr;
    eng::Vec3 minBound_{0.0f};
    eng::Vec3 maxBound_{0.0f};
    bool changed_ = false;
    bool ready_ = false;
};

}  // namespace runmat
