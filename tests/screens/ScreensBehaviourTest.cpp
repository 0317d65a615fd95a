// What the screens do, on the real scene without a window: the coin count
// and its change label, the coin cloud's size and silence, the bet set-up's
// three picks, the race screen's team marks, lost car and name labels, the
// race-end "OK" pressed twice, the belt speed read-out, the title card's
// "Play", the menu's visibility after a dialog and the pause sheet.

#include <algorithm>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/rounds/CarRound.h"
#include "game/ui/GameUI.h"
#include "game/ui/RaceUIPanel.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/objects/Car.h"
#include "screens/mainui/AnimatedCurrencyDisplay.h"
#include "screens/mainui/CurrencyParticleCloud.h"
#include "screens/mainui/MainUI.h"
#include "screens/mainui/PauseOverlay.h"
#include "screens/mainui/TopBarDisplay.h"
#include "screens/prerace/BetPanel.h"
#include "screens/race/CarRacePanel.h"
#include "screens/race/NameDisplay.h"
#include "screens/race/RaceEndDialog.h"
#include "screens/race/RunmatObjectNameDisplay.h"
#include "screens/race/RunmatSpeedDisplay.h"
#include "tests/screens/GameScreens.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"
#include "uikit/buttons/SpriteOverrider.h"

namespace runmat::testing {
namespace {

// Drives the game through button presses and direct calls, lets frames pass, then reads labels,
// sprites, scales and the save to see what came of it. The fixture confirms the first start's name
// popup, so its tests begin at the title card with a fresh save. Where an amount or a setting
// matters, they edit the live PlayerSave in place and then call the display that has to notice.
// The race tests press "PlayButton" and then "StartRaceButton" with a wait between, so that the
// second button is up in time. One test needs no game and builds a bare world of its own.
class ScreensBehaviour : public GameScreens {
  protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already set when
    // GameScreens::SetUp runs.
    ScreensBehaviour() { headless = true; }
    void SetUp() override {
        GameScreens::SetUp();
        Run(0.6);
        Press("ConfirmNameButton");
        Run(0.3);
    }
    // The live save, not a copy: what a test writes here is what the screens read next.
    PlayerSave& save() { return *PlayerSaveStore::Save(); }
    TopBarDisplay& top() { return *world.FindObjectOfType<TopBarDisplay>(); }
    // The cast is not checked, so T has to be the class the main UI holds for that state, such as
    // BetPanel for PreCarBetRace.
    template <class T>
    T& Panel(GameState state) {
        return *dynamic_cast<T*>(Game::instance->mainUI->GetGameStateBehaviour(state));
    }
};

// The new total comes from the save, and the signed change is measured against the amount shown
// before. Starting from 1000 coins, a change of -40 puts "-40" on the label at once while the
// count still reads 1000; after the delay and the count it reads 960.
TEST_F(ScreensBehaviour, CoinsCountToTheNewAmountWithASignedChangeLabel) {
    AnimatedCurrencyDisplay& money = *top().playerMoney;
    Run(3.0);  // the start's daily coins have been counted
    ASSERT_EQ(money.currencyText->text(), std::to_string(save().money));
    struct Case {
        int change;
        std::string label;
        eng::Color colour;
    };
    for (const Case& c : {Case{-40, "-40", money.looseColour}, Case{75, "+75", money.gainColour}}) {
        const int before = save().money;
        save().money += c.change;
        // The argument is the gain for the coin cloud and plays no part in the label: 0 is passed
        // in both cases, yet the labels read "-40" and "+75".
        top().UpdatePlayerMoney(0);
        EXPECT_EQ(money.gainText->text(), c.label);
        EXPECT_EQ(money.gainText->color(), c.colour);
        EXPECT_EQ(money.currencyText->text(), std::to_string(before)) << "the count waits";
        // Covers the delay before the count, the count itself and 0.2 s to spare; a shorter wait
        // would catch the number on its way.
        Run(TopBarDisplay::moneyDelaySeconds + money.duration + 0.2);
        EXPECT_EQ(money.currencyText->text(), std::to_string(before + c.change));
        EXPECT_FALSE(money.counting());
    }
    // No change: no label, the count still runs to the same amount.
    Run(2.0);
    // The wait before this call gives the "+75" label time to fade, so an alpha of 0 speaks for
    // this call and not for a leftover.
    top().UpdatePlayerMoney(0);
    EXPECT_EQ(money.gainGroup->alpha(), 0.0f);
    EXPECT_TRUE(money.counting());
}

// A last amount of -1 marks a display that has shown nothing yet. The first call must not treat it
// as a real total, or 1234 would appear as a gain of 1235 and be counted up to.
TEST(AnimatedCurrencyDisplay, TheFirstAmountShowsAtOnceWithoutAChangeLabel) {
    eng::World world;
    eng::SceneObject* o = world.CreateObject("Coins");
    auto* money = o->AddComponent<AnimatedCurrencyDisplay>();
    money->currencyText = o->AddComponent<eng::Text>();
    money->gainText = world.CreateObject("Gain")->AddComponent<eng::Text>();
    EXPECT_EQ(money->lastAmount(), -1);
    money->ShowCurrency(1234, 0.8f);
    EXPECT_EQ(money->currencyText->text(), "1234");
    EXPECT_EQ(money->gainText->text(), "");
    EXPECT_FALSE(money->counting());
    EXPECT_EQ(money->lastAmount(), 1234);
}

// The gain passed in sets the cloud's size, capped at 30: 500 gives 30 coins, 7 gives 7. The
// save's money stays as it is, so the coins follow the argument and not a change of total. With
// the sound off the size is still set to 7, but the system does not play.
TEST_F(ScreensBehaviour, AGainSendsAtMostThirtyCoinsAndNoneWithTheSoundOff) {
    CurrencyParticleCloud& cloud = *top().coinParticles;
    struct Case {
        int gain;
        bool soundOn;
        int coins;
        bool plays;
    };
    for (const Case& c :
         {Case{500, true, 30, true}, Case{7, true, 7, true}, Case{7, false, 7, false}}) {
        // Lets the previous burst end. Without the wait the third case could find the second one's
        // coins still playing and fail although the sound is off.
        Run(3.0);
        save().soundOn = c.soundOn;
        top().UpdatePlayerMoney(c.gain);
        EXPECT_EQ(cloud.m_ParticleSystem->maxParticles, c.coins) << c.gain;
        EXPECT_EQ(cloud.m_ParticleSystem->isPlaying(), c.plays) << c.gain;
    }
    // The coins land in the icon, which swells as they come and settles.
    Run(3.0);
    save().soundOn = true;
    top().UpdatePlayerMoney(20);
    float most = 1.0f;
    // Samples the scale every 0.05 s for 3 s and keeps the peak, since the swell is over by the
    // end and a single look would miss it.
    for (int i = 0; i < 60; ++i) {
        Run(0.05);
        most = std::max(most, top().coinParticleTarget->localScale().x);
    }
    EXPECT_GT(most, 1.1f);
    EXPECT_EQ(top().coinParticleTarget->localScale().x, 1.0f);
}

TEST_F(ScreensBehaviour, TheBetNeedsExactlyThreePicksAndAFourthDropsTheFirst) {
    Press("PlayButton");
    // "Play" on a fresh save has opened a team race; that round is dropped before the bet state is
    // set by hand.
    Game::instance->CancelRound();
    Game::instance->SetGameState(GameState::PreCarBetRace);
    Run(0.5);
    auto& panel = Panel<BetPanel>(GameState::PreCarBetRace);
    // The picks below go up to index 3, so with fewer than four cards the test must stop here.
    ASSERT_GE(panel.displays.size(), 4u);
    auto pick = [&](std::size_t i) { panel.OnDisplaySelected(*panel.displays[i]); };
    pick(0);
    pick(1);
    EXPECT_FALSE(panel.continueButton->IsInteractable());
    pick(2);
    EXPECT_TRUE(panel.continueButton->IsInteractable());
    // The oldest pick makes room: {0, 1, 2} becomes {1, 2, 3}, so the count stays at three.
    pick(3);
    EXPECT_FALSE(panel.displays[0]->selected());
    EXPECT_TRUE(panel.displays[3]->selected());
    EXPECT_EQ(panel.selectedElements.size(), 3u);
    // One of three taken back: "Go" stays pressable and does nothing.
    pick(3);
    EXPECT_TRUE(panel.continueButton->IsInteractable());
    Press("GoButton");
    EXPECT_EQ(Game::instance->GetGameState(), GameState::PreCarBetRace);
    // Cards 1 and 2 were left after card 3 was taken back. Card 0 makes three again, and the same
    // button now starts the race.
    pick(0);
    Press("GoButton");
    EXPECT_EQ(Game::instance->GetGameState(), GameState::CarBetRace);
}

TEST_F(ScreensBehaviour, OkPressedTwiceClosesTheRaceEndOnceAndPaysOnce) {
    Press("PlayButton");
    Run(2.0);
    Press("StartRaceButton");
    Run(4.0);
    const int round = save().roundNumber;
    auto* panel =
        dynamic_cast<RaceUIPanel*>(Game::instance->mainUI->GetGameStateBehaviour(GameState::Race));
    // The result is handed in directly, so no race has to finish and the amount to look for is
    // known.
    panel->ShowRaceWinner("", 60, false);
    Run(0.5);
    auto* dialog = Game::instance->GetDialog<RaceEndDialog>(RaceEndDialog::Id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->graphicChanger->isActive()) << "a loss shows the lose artwork";
    EXPECT_EQ(dialog->loseMoneyText->text(), "60");
    EXPECT_EQ(dialog->winningsText->text(), "60");
    // No frame passes between the two calls, so the second meets a dialog that is still there. If
    // it took effect too, the round number would rise by 2 instead of 1.
    dialog->DoClose();
    dialog->DoClose();
    Run(0.3);
    EXPECT_EQ(Game::instance->GetDialog<RaceEndDialog>(RaceEndDialog::Id), nullptr);
    EXPECT_EQ(save().roundNumber, round + 1);
    // The flag belongs to the class, not to one dialog, so it can be read after the dialog is
    // gone. Left set, it would carry over to the next one.
    EXPECT_FALSE(RaceEndDialog::closing());
}

TEST_F(ScreensBehaviour, ATeamRaceMarksTheTeamsAndTheLostCarAndLabelsEveryCar) {
    Press("PlayButton");
    Run(2.0);
    Press("StartRaceButton");
    Run(4.0);
    auto& panel = Panel<CarRacePanel>(GameState::Race);
    const auto& round = dynamic_cast<const CarRound&>(*Game::instance->currentRound);
    ASSERT_EQ(panel.displays.size(), round.currentCars.size());
    for (DisplayElement* card : panel.displays) {
        const bool mine = dynamic_cast<Car&>(*card->associatedObject).team == Team::Player;
        EXPECT_EQ(card->altBGOverrider->useOverrideSprite(), !mine);
        EXPECT_EQ(card->playerBadge->activeSelf(), mine);
    }
    panel.SetAssociatedElementLost(panel.displays[1]->associatedObject);
    for (std::size_t i = 0; i < panel.displays.size(); ++i) {
        DisplayElement& card = *panel.displays[i];
        EXPECT_EQ(card.crossImage->activeSelf(), i == 1);
        auto* renderer = card.spawnedObject()->GetComponentInChildren<eng::MeshRenderer>(true);
        ASSERT_NE(renderer, nullptr);
        // The grey is a value on the car's material, so the cars need separate materials: with a
        // shared one, greying car 1 would grey the others too.
        EXPECT_EQ(renderer->material().GetFloat("Greyscale", 0.0f), i == 1 ? 1.0f : 0.0f);
    }
    auto& names = *world.FindObjectOfType<RunmatObjectNameDisplay>();
    ASSERT_EQ(names.namedObjects.size(), round.currentCars.size());
    // namedObjects and displays run in parallel: label i belongs to object i.
    for (std::size_t i = 0; i < names.namedObjects.size(); ++i) {
        const bool mine = dynamic_cast<Car&>(*names.namedObjects[i]).team == Team::Player;
        EXPECT_EQ(names.displays[i]->nameText->text(), mine ? "Me" : round.otherTeamName);
        EXPECT_EQ(names.displays[i]->nameText->color(),
                  mine ? names.userColour : names.otherColour);
    }
    names.namedObjects[0]->showNameInUI = false;
    Run(0.1);
    EXPECT_EQ(names.displays[0]->canvasGroup->alpha(), 0.0f);
    // The others stay, but for those another label covers.
    const auto shown =
        std::count_if(names.displays.begin() + 1, names.displays.end(),
                      [](NameDisplay* d) { return d->canvasGroup->alpha() == 1.0f; });
    EXPECT_GT(shown, 0);
}

TEST_F(ScreensBehaviour, ACoveredLabelGivesWayToThePlayersAndComesBackWhenClear) {
    Press("PlayButton");
    Run(2.0);
    Press("StartRaceButton");
    Run(4.0);
    auto& names = *world.FindObjectOfType<RunmatObjectNameDisplay>();
    RunmatObject* mine = nullptr;
    RunmatObject* theirs = nullptr;
    std::size_t mineAt = 0, theirsAt = 0;
    // Keeps the first car of each team and switches off the other names, so that no third label
    // can cover one of the two under test.
    for (std::size_t i = 0; i < names.namedObjects.size(); ++i) {
        RunmatObject* object = names.namedObjects[i];
        const bool players = dynamic_cast<Car&>(*object).team == Team::Player;
        if (players && !mine) {
            mine = object;
            mineAt = i;
        } else if (!players && !theirs) {
            theirs = object;
            theirsAt = i;
        } else {
            object->showNameInUI = false;
        }
    }
    ASSERT_TRUE(mine && theirs);
    // Repeats LateUpdate so that the alphas can reach their end values, because the checks ask for
    // exactly 0 and 1.
    auto settle = [&](eng::Vec3 at) {
        // Labels only, no physics step: the two stay where they are put.
        theirs->transform().SetPosition(at);
        for (int i = 0; i < 30; ++i)
            names.LateUpdate();
    };
    const auto alpha = [&](std::size_t i) { return names.displays[i]->canvasGroup->alpha(); };
    // A copy of the player's position. Both placements are measured from it, and the player's car
    // itself is not moved.
    const eng::Vec3 base = mine->transform().position();
    settle(base + eng::Vec3(0.0f, 0.0f, 0.3f));
    EXPECT_EQ(alpha(mineAt), 1.0f);
    EXPECT_EQ(alpha(theirsAt), 0.0f);
    // Moves the other car 9 units sideways across the middle instead of further out: from x = 2 it
    // goes to -7, not to 11.
    settle(base + eng::Vec3(base.x > 0.0f ? -9.0f : 9.0f, 0.0f, 0.0f));
    EXPECT_EQ(alpha(mineAt), 1.0f);
    EXPECT_EQ(alpha(theirsAt), 1.0f);
}

TEST_F(ScreensBehaviour, TheSpeedReadOutShowsTwoDecimalsAndKm) {
    RunmatSpeedDisplay& speed = *world.FindObjectOfType<RunmatSpeedDisplay>(true);
    speed.SetRunmatSpeed(12.5f);
    EXPECT_EQ(speed.currentRunmatSpeed->text(), "12.50km");
}

TEST_F(ScreensBehaviour, PlayOnAFreshSaveStartsATeamRaceAndTheMenuStaysHiddenOutsideIt) {
    ASSERT_EQ(save().roundNumber, 0);
    Press("PlayButton");
    EXPECT_EQ(Game::instance->GetGameState(), GameState::PreRace);
    auto* ui = dynamic_cast<MainUI*>(Game::instance->mainUI);
    // The request comes in the PreRace state, where the menu's object must stay inactive even
    // though visibility was asked for.
    ui->SetMainMenuVisibility(true);
    EXPECT_FALSE(ui->GetGameStateBehaviour(GameState::Menu)->gameObject().activeSelf());
}

TEST_F(ScreensBehaviour, LosingFocusFreezesTheGameBehindThePauseSheetUntilATap) {
    auto* pause = world.FindObjectOfType<PauseOverlay>();
    ASSERT_NE(pause, nullptr);
    world.NotifyApplicationPause(true);
    // Getting the focus back does not end the pause; the sheet waits for the press below.
    world.NotifyApplicationPause(false);
    EXPECT_TRUE(pause->paused());
    const double before = world.time().time;
    Run(0.5);
    EXPECT_EQ(world.time().time, before);
    Press("PauseOverlay");
    EXPECT_FALSE(pause->paused());
    // Nothing runs between the press and this check, so the frames that pass within the press must
    // already move the clock on.
    EXPECT_GT(world.time().time, before);
}

}  // namespace
}  // namespace runmat::testing
