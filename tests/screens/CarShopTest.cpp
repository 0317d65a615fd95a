// The car shop: cards by rarity, the purchase dialog, the options box and
// the team swap that is saved and reported when the shop closes.

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/setup/PreRaceState.h"
#include "messages/config/ConfigCarPreset.h"
#include "player/PlayerService.h"
#include "race/objects/Car.h"
#include "screens/ScreensFixture.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/shop/CarPurchaseDialog.h"
#include "screens/shop/CarShop.h"
#include "screens/shop/CarShopOptions.h"
#include "screens/shop/CarStatUI.h"

namespace screenstest {
namespace {

class CarShopScreen : public ScreensFixture {
  protected:
    // Returns null when the button led to no shop, so callers assert on the result before using
    // it. The ten frames give the shop time to settle before its cards are read.
    CarShop* Open() {
        Press("CarsButton");
        CarShop* shop = Find<CarShop>();
        if (shop) Frames(10);
        return shop;
    }
    // Searches only the cards in the rarity sections. A car in the team has a second card in the
    // team row, which this never returns; tests reach that one by its slot.
    CarDisplayElement* Card(CarShop& shop, const std::string& id) {
        for (CarDisplayElement* card : shop.sectionDisplayElements())
            if (card->car()->id == id) return card;
        return nullptr;
    }
    // Raises the card's event directly instead of going through the pointer, so a card scrolled
    // out of view can be tapped as well.
    static void Tap(CarDisplayElement* card) { card->onClick.Raise(card); }
    // Buys the car outright (as an earlier visit to the shop would have).
    void Own(const std::string& id) {
        Save().money = 100000;
        // A failed ASSERT leaves only this helper, not the test that called it. Tests call Own
        // before opening the shop, so the cards are built with the car already owned.
        ASSERT_TRUE(PlayerService::PurchaseCar(*game->FindCarPreset(id)));
    }
    // Read back from disk, not from the save in memory, so a change that was never written shows
    // up as a failure.
    std::vector<std::string> SavedTeam() const { return SavedOnDisk().teamCars; }
};

TEST_F(CarShopScreen, ShowsTheTeamAndEveryCarGroupedByRarity) {
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->ready());
    ASSERT_EQ(shop->teamDisplayElements().size(), Save().teamCars.size());
    for (std::size_t i = 0; i < Save().teamCars.size(); ++i)
        EXPECT_EQ(shop->teamDisplayElements()[i]->car()->id, Save().teamCars[i]);
    std::vector<const ConfigCarPreset*> shown;
    for (CarDisplayElement* card : shop->sectionDisplayElements())
        shown.push_back(card->car());
    // Flattens the rarity groups in their own order. The lists hold pointers, so the comparison
    // asks for the very presets the game holds, in the same order, with none missing and none
    // twice.
    std::vector<const ConfigCarPreset*> expected;
    for (const auto& [rarity, presets] : game->cartsSortedRarity)
        expected.insert(expected.end(), presets.begin(), presets.end());
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Card(*shop, "starter_sedan")->isOwned());
    EXPECT_FALSE(Card(*shop, "city_taxi")->isOwned());
}

TEST_F(CarShopScreen, ACarNotOwnedOpensItsPurchaseAndAnOwnedOneTheOptions) {
    Own("city_taxi");
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    Tap(Card(*shop, "city_compact"));
    Frames(2);
    auto* dialog = Find<CarPurchaseDialog>();
    ASSERT_NE(dialog, nullptr);
    Press("CarNoThanksButton");
    Frames(2);
    // The dialog has to be gone before the next tap, or the options box would be tested beneath
    // it.
    EXPECT_EQ(Find<CarPurchaseDialog>(), nullptr);

    Tap(Card(*shop, "city_taxi"));
    Frames(2);
    ASSERT_TRUE(shop->carOptions->gameObject().activeSelf());
    EXPECT_TRUE(FindButton("CarSelectButton")->interactable()) << "the taxi is not in the team";
    Press("CarOptionsClose");
    Tap(Card(*shop, "starter_sedan"));
    Frames(2);
    EXPECT_FALSE(FindButton("CarSelectButton")->interactable()) << "the sedan is in the team";
}

TEST_F(CarShopScreen, SwappingATeamCarForAnOwnedCarKeepsTheOrderAndReportsOnceOnClose) {
    Own("city_taxi");
    const std::vector<std::string> before = Save().teamCars;
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    int changes = 0;
    shop->onCloseWithChange.Add([&] { ++changes; });
    // The first tap selects team slot 1, the second names the owned car that takes its place. The
    // slot index is kept, so only element 1 of the saved list may differ.
    Tap(shop->teamDisplayElements()[1]);
    Tap(Card(*shop, "city_taxi"));
    EXPECT_EQ(shop->teamDisplayElements()[1]->car()->id, "city_taxi");
    std::vector<std::string> expected = before;
    expected[1] = "city_taxi";
    // The team is on disk as soon as the swap is made, while the shop is still open.
    EXPECT_EQ(SavedTeam(), expected);
    EXPECT_TRUE(Card(*shop, "city_taxi")->IsTeamElement());
    EXPECT_EQ(shop->currentlySelectedElement(), nullptr);
    Press("CarShopCloseButton");
    Frames(10);
    // The listener was added before the swap, so this counts each report from then on; one swap
    // and one close must add up to a single call.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Find<CarShop>(), nullptr);
}

TEST_F(CarShopScreen, ASwapWithACarInTheTeamOrNotOwnedOnlyClearsTheSelection) {
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    const std::vector<std::string> before = Save().teamCars;
    for (const char* id : {"starter_van", "gt_racer"}) {
        // Each pass selects slot 0 anew, because the refused swap before it has cleared the
        // selection.
        Tap(shop->teamDisplayElements()[0]);
        Tap(Card(*shop, id));
        EXPECT_EQ(shop->currentlySelectedElement(), nullptr) << id;
        EXPECT_EQ(Save().teamCars, before) << id;
        EXPECT_FALSE(shop->playerTeamHasChanged());
    }
    // Two team cards in turn move the selection.
    Tap(shop->teamDisplayElements()[0]);
    // With a team card already selected, tapping another one does not swap the two: the selection
    // moves and the order of the team stays.
    Tap(shop->teamDisplayElements()[2]);
    EXPECT_EQ(shop->currentlySelectedElement(), shop->teamDisplayElements()[2]);
    EXPECT_FALSE(shop->teamDisplayElements()[0]->selected());
    EXPECT_EQ(Save().teamCars, before);
}

TEST_F(CarShopScreen, BuyingACarTakesItsCostAndMarksItsCardOwned) {
    const ConfigCarPreset& taxi = *game->FindCarPreset("city_taxi");
    // Ten coins more than the price, so the balance left shows that exactly the cost was taken,
    // and only once.
    Save().money = taxi.cost + 10;
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    Tap(Card(*shop, "city_taxi"));
    Frames(2);
    Press("CarBuyButton");
    Frames(2);
    EXPECT_EQ(SavedOnDisk().money, 10);
    EXPECT_TRUE(PlayerService::PlayerHasCar(taxi));
    EXPECT_TRUE(Card(*shop, "city_taxi")->isOwned());
    EXPECT_EQ(Find<CarPurchaseDialog>(), nullptr);
}

TEST_F(CarShopScreen, ACarAboveThePlayersLevelCannotBeBoughtEvenWithTheCoins) {
    const ConfigCarPreset& gt = *game->FindCarPreset("gt_racer");
    // Guards the test itself: if the configuration let this player have the car, the disabled
    // button would prove nothing about levels.
    ASSERT_GT(gt.unlockLevel, PlayerService::GetPlayerLevel());
    // Twice the price, so a lack of coins cannot be what disables the button.
    Save().money = gt.cost * 2;
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    Tap(Card(*shop, "gt_racer"));
    Frames(2);
    EXPECT_FALSE(FindButton("CarBuyButton")->interactable());
}

TEST_F(CarShopScreen, TheWeakestGripShowsATenthAndTheStrongestAFullBar) {
    const Range range = game->gripRange;
    EXPECT_FLOAT_EQ(CarStatUI::GripFill(range.min, range), 0.1f);
    EXPECT_FLOAT_EQ(CarStatUI::GripFill(range.max, range), 1.0f);
    // A grip below the range is clamped to the same tenth, so the bar is never drawn empty.
    EXPECT_FLOAT_EQ(CarStatUI::GripFill(range.min - 1.0f, range), 0.1f);
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    const ConfigCarPreset* weakest = nullptr;
    // Owned cars are skipped because tapping them opens the options box, not the purchase dialog
    // whose bars are read below.
    for (CarDisplayElement* card : shop->sectionDisplayElements())
        if (!card->isOwned() && (!weakest || card->car()->grip < weakest->grip))
            weakest = card->car();
    ASSERT_NE(weakest, nullptr);
    Tap(Card(*shop, *weakest->id));
    Frames(2);
    auto* dialog = Find<CarPurchaseDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->statUI->gripBar->fillAmount(), CarStatUI::GripFill(weakest->grip, range),
                1e-5f);
    // Control goes to its bar as it is, while grip is first mapped from its range onto 0.1..1.
    EXPECT_FLOAT_EQ(dialog->statUI->controlBar->fillAmount(), weakest->control);
}

TEST_F(CarShopScreen, TheOptionsBoxOfACardAtTheRightEdgeStaysInsideItsParent) {
    CarShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    CarShopOptions& options = *shop->carOptions;
    const auto area = options.parent->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, so the box is asked for at the
    // parent's bottom right corner, where it would stick out.
    options.Show({area[2].x, area[0].y, 0.0f}, true);
    const auto box = options.buttonBox->GetWorldCorners();
    EXPECT_LE(box[2].x, area[2].x + 0.5f);
    EXPECT_GE(box[0].y, area[0].y - 0.5f);
    // Being inside is not enough: a box that sticks out by 80 has to move left by 80, which leaves
    // its right edge on the parent's.
    EXPECT_NEAR(box[2].x, area[2].x, 0.5f) << "moved back by the excess only";
}

}  // namespace
}  // namespace screenstest

namespace screenstest {
namespace {

TEST_F(CarShopScreen, ATeamChangedFromThePreRaceScreenIsRedrawnOnTheBelt) {
    Own("city_taxi");
    game->SetGameState(GameState::PreRace);
    Seconds(1.0);
    // This shop is opened by the pre-race screen's own button, so Open(), which presses the main
    // screen's, is not used.
    Press("CarShopButton");
    CarShop* shop = Find<CarShop>();
    ASSERT_NE(shop, nullptr);
    Frames(10);
    EXPECT_TRUE(shop->bgImage->gameObject().activeSelf()) << "over the belt it has its background";
    Tap(shop->teamDisplayElements()[0]);
    Tap(Card(*shop, "city_taxi"));
    Press("CarShopCloseButton");
    Frames(10);
    auto* state = game->GetGameStateBehaviour<PreRaceState>();
    ASSERT_FALSE(state->playerCars.empty());
    // Team slot 0 was swapped, and the first car on the belt has to follow it without the pre-race
    // state being entered again.
    EXPECT_EQ(game->FindCarPreset(*state->playerCars[0])->id, "city_taxi");
    EXPECT_NE(FindButton("CarShopButton"), nullptr) << "the pre-race screen is back";
}

}  // namespace
}  // namespace screenstest
