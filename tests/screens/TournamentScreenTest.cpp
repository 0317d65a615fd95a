// The tournament screen: the bracket, the cooldown, the video for later
// races, and the car choice that starts the race.

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/AdOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "messages/save/TournamentInfo.h"
#include "player/TournamentService.h"
#include "screens/ScreensFixture.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/shop/CarSelectionPopup.h"
#include "screens/tournament/TournamentDialog.h"
#include "screens/tournament/TournamentElementTeam.h"

namespace screenstest {
namespace {

// Plays the tournament screen as a player would, pressing named buttons and advancing frames, then
// reads the widgets, the save and the game state. A test that needs a particular save writes it
// before Open, because the dialog is then built from that state. The path followed is dialog,
// optional advert, car popup and finally the race, and the tests check that no stage is reached
// too early. The last test opens the car popup without the dialog to check its selection rules
// alone.
class TournamentScreen : public ScreensFixture {
  protected:
    TournamentDialog* Open() {
        Press("TournamentButton");
        return Find<TournamentDialog>();
    }
    // Compares red, green and blue with a tolerance of 0.001, so 0.5 and 0.5004 match while 0.5
    // and 0.502 do not. Alpha is left out.
    static bool SameColour(eng::Color a, eng::Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
               std::abs(a.b - b.b) < 1e-3f;
    }
    // Picks the first n owned cars in the popup and confirms.
    void ChooseCars(int n) {
        auto* popup = Find<CarSelectionPopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_GE(static_cast<int>(popup->cards().size()), n);
        for (int i = 0; i < n; ++i)
            popup->cards()[static_cast<std::size_t>(i)]->onClick.Raise(
                popup->cards()[static_cast<std::size_t>(i)]);
        Press("ConfirmCarsButton");
    }
};

TEST_F(TournamentScreen, DrawsEveryRaceWithThePlayersNameAndUndecidedSidesOnGrey) {
    Save().username = "Belt Bandits";
    TournamentDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    int races = 0, playerSides = 0, undecided = 0;
    for (const auto& level : dialog->uiElementLevels)
        for (TournamentElement* race : level.elements) {
            ++races;
            for (TournamentElementTeam* side : {race->teamA, race->teamB}) {
                const std::string name = side->teamName->text();
                // The player's side is found by its mark, not by its name. The final count of one
                // therefore also catches a mark shown on two sides or on none.
                if (side->playerMark->activeSelf()) {
                    ++playerSides;
                    EXPECT_EQ(name, "Belt Bandits");
                    EXPECT_TRUE(SameColour(side->teamBG->color(), TournamentElement::playerColour));
                }
                if (name == "???") {
                    ++undecided;
                    EXPECT_TRUE(
                        SameColour(side->teamBG->color(), TournamentElement::waitingColour));
                }
            }
            EXPECT_FALSE(race->tick->activeSelf()) << "no race is finished yet";
        }
    EXPECT_EQ(races, 7);
    EXPECT_EQ(playerSides, 1);
    // Three of the seven races come after the first round, and each has two open sides, so 3 * 2 =
    // 6. The other four races must already show names.
    EXPECT_EQ(undecided, 6) << "the semi-finals and the final wait for their teams";
}

TEST_F(TournamentScreen, AFreeRaceStartsWithTheChosenCarsAndNoAdvert) {
    TournamentDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->videoImage->activeSelf());
    Press("TournamentStartButton");
    auto* popup = Find<CarSelectionPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitleText(), "Select 4 Cars");
    // The expected cars are listed in press order 3, 0, 1, 2 rather than card order, so the later
    // comparison also fails if the selection gets sorted. They are read before confirming, while
    // the popup is certainly still there.
    const auto chosen =
        std::vector<const ConfigCarPreset*>{popup->cards()[3]->car(), popup->cards()[0]->car(),
                                            popup->cards()[1]->car(), popup->cards()[2]->car()};
    for (std::size_t i : {3u, 0u, 1u, 2u})
        popup->cards()[i]->onClick.Raise(popup->cards()[i]);
    Press("ConfirmCarsButton");
    Frames(30);
    EXPECT_EQ(game->GetGameState(), GameState::PreRace);
    EXPECT_EQ(game->tournamentSelectedCars, chosen);
    ASSERT_TRUE(game->nextTournamentRace.has_value());
    EXPECT_EQ(Find<TournamentDialog>(), nullptr);
}

TEST_F(TournamentScreen, ALaterRaceNeedsTheWholeAdvertAndAnEarlyCloseChangesNothing) {
    // The count is set equal to the free limit, not above it, so the first race past the allowance
    // must already ask for a video.
    Save().tournamentRaces = game->config.root->freeTournamentRaces;
    TournamentDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->videoImage->activeSelf());
    Press("TournamentStartButton");
    // The advert loads, then its close button comes up after a few seconds.
    for (int i = 0; i < 20 * 60 && !FindButton(eng::AdOverlay::CloseButtonName); ++i)
        Frames(1);
    // The loop above gives up after 20 * 60 = 1200 frames, so an advert that offers no close
    // button cannot hang the test.
    EXPECT_EQ(Find<CarSelectionPopup>(), nullptr) << "no choice before the advert";
    Press(eng::AdOverlay::CloseButtonName);
    // The extra second gives a wrongly granted reward time to open the popup before its absence is
    // checked.
    Seconds(1.0);
    EXPECT_EQ(Find<CarSelectionPopup>(), nullptr);
    // Comparing with the earlier pointer shows that the same dialog stayed open, not that a new
    // one took its place.
    EXPECT_EQ(Find<TournamentDialog>(), dialog);
    EXPECT_EQ(game->GetGameState(), GameState::Menu);

    Press("TournamentStartButton");
    // Nothing closes the advert this time, so the 17 seconds have to cover both its loading and
    // its full length.
    Seconds(17.0);
    EXPECT_NE(Find<CarSelectionPopup>(), nullptr) << "the watched advert leads to the car choice";
}

TEST_F(TournamentScreen, DuringTheCooldownTheStartIsOffAndTheWaitCountsDown) {
    // The last race was 60 seconds ago. With 01:59:00 left on the display, the whole wait is two
    // hours.
    Save().lastTournamentRaceTime = kNow - 60;
    TournamentDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->canRace());
    EXPECT_FALSE(FindButton("TournamentStartButton")->interactable());
    EXPECT_TRUE(dialog->cooldownParent->activeSelf());
    const std::string before = dialog->timeRemainingText->text();
    EXPECT_EQ(before, "01:59:00");
    // The clock takes milliseconds, so 2000 takes two seconds off and 01:59:00 becomes 01:58:58.
    eng::Clock::AdvanceOverride(2000);
    Frames(1);
    EXPECT_EQ(dialog->timeRemainingText->text(), "01:58:58");
    // The wait running out while the dialog stays open does not enable the start.
    eng::Clock::AdvanceOverride(3 * 3600 * 1000);
    Frames(1);
    EXPECT_FALSE(FindButton("TournamentStartButton")->interactable());
}

TEST_F(TournamentScreen, PickingOneCarMoreThanAllowedDropsTheOldestPick) {
    auto* popup = game->ShowPopupImmediate<CarSelectionPopup>(CarSelectionPopup::Path, false);
    ASSERT_NE(popup, nullptr);
    popup->Init();
    Frames(30);
    // Opened outside a tournament, the popup allows a single car. The steps below depend on that
    // limit, since the second pick already exceeds it.
    EXPECT_EQ(popup->GetTitleText(), "Select 1 Car");
    ASSERT_GE(popup->cards().size(), 2u);
    CarDisplayElement* first = popup->cards()[0];
    CarDisplayElement* second = popup->cards()[1];
    first->onClick.Raise(first);
    second->onClick.Raise(second);
    // This stops the test before index 0 is read from an empty selection.
    ASSERT_EQ(popup->selectedDisplays().size(), 1u);
    EXPECT_EQ(popup->selectedDisplays()[0], second);
    EXPECT_FALSE(first->selected());
    EXPECT_EQ(popup->selectedCarDisplay->car(), second->car());
    // Unpicking keeps the large preview; confirming with too few does nothing.
    second->onClick.Raise(second);
    EXPECT_EQ(popup->selectedCarDisplay->car(), second->car());
    int confirmed = 0;
    // The listener counts confirmations. Confirm is called with none of the one required car
    // picked, so the count must stay at zero and the popup must stay open.
    popup->onClose.Add([&](const std::vector<const ConfigCarPreset*>&) { ++confirmed; });
    popup->Confirm();
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(Find<CarSelectionPopup>(), popup);
}

}  // namespace
}  // namespace screenstest
