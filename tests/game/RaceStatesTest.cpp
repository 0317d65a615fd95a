// The race states on the real scene: the last-object rule for every kind,
// the belt timer's end, the race-end dialog shown again while open and the
// round still paid once, a wheel entering the trigger.

#include <vector>

#include "GameFixture.h"
#include "engine/physics/WheelCollider.h"
#include "race/objects/RoundRunmatObject.h"

namespace gametest {
namespace {

// Runs whole races by dropping cars and stepping time, then reads the decision, the end dialog and
// the save. A fall updates the race state at once, the dialog that follows it needs about a second
// more, and the reward is compared only after that dialog closes. So the tests keep to one order:
// start, fall, wait, close, compare with the save as it was before.
class RaceStatesTest : public GameFixture {
  protected:
    // Keeps the order of currentCars, so index 0 is the team's first car in the round. The enum
    // keyword is needed because this method's own name hides the Team type inside the class.
    std::vector<Car*> Team(enum Team team) {
        std::vector<Car*> out;
        for (Car* car : carRound().currentCars)
            if (car->team == team) out.push_back(car);
        return out;
    }
    // A missing dialog ends only this helper, not the calling test. The extra frame lets the
    // closing take effect before the caller reads the save.
    void CloseEndDialog() {
        ASSERT_NE(endDialog(), nullptr);
        endDialog()->Close();
        world.RunFrames(1);
    }
};

TEST_F(RaceStatesTest, ATeamRaceIsWonWhenTheLastComputerCarFallsAndPaidOnceWhatever) {
    StartTeamRace();
    const std::int32_t money = save().money;
    std::vector<Car*> players = Team(Team::Player);
    Fall(*players[0]);
    Fall(*players[1]);
    // Two player cars still stand, so the race goes on until one team is gone, not until one car
    // is left.
    for (Car* cpu : Team(Team::Computer)) {
        EXPECT_FALSE(raceState().raceEnded);
        Fall(*cpu);
    }
    EXPECT_TRUE(raceState().raceEnded);
    EXPECT_EQ(raceState().winningObject, players[2]);
    Seconds(1.1);
    ASSERT_NE(endDialog(), nullptr);
    EXPECT_TRUE(endDialog()->userWon());
    EXPECT_EQ(endDialog()->winnings(), root().raceWinReward);
    Fall(*players[2]);  // while the dialog is open: shown again, the winner taken again
    EXPECT_EQ(raceState().winningObject, players[3]);
    Seconds(1.1);
    CloseEndDialog();
    EXPECT_EQ(save().money, money + root().raceWinReward);
    EXPECT_EQ(save().roundNumber, 1);
    EXPECT_EQ(game->GetGameState(), GameState::PreRace);
}

TEST_F(RaceStatesTest, ABetRaceOfSixIsDecidedAtTheFifthFallAndWonByEitherPick) {
    game->config.root->carsPerBetRace = 6;
    Enter(GameState::PreCarBetRace);
    auto& round = dynamic_cast<CarBetRound&>(*game->currentRound);
    ASSERT_EQ(round.currentCars.size(), 6u);
    // One pick falls as the fourth car and the other, car 0, is never dropped, so a single
    // surviving pick must be enough to win.
    round.userCars = {round.currentCars[4], round.currentCars[0]};
    game->GetGameStateBehaviour<PreCarBetRace>()->StartRace();
    SkipCountdown();
    for (std::size_t i = 1; i < 5; ++i) {
        Fall(*round.currentCars[i]);
        EXPECT_FALSE(raceState().raceEnded) << "after " << i << " falls";
    }
    Fall(*round.currentCars[5]);
    EXPECT_TRUE(raceState().raceEnded);
    EXPECT_EQ(raceState().winningObject, round.currentCars[0]);
    Seconds(1.1);
    EXPECT_TRUE(endDialog()->userWon());
    EXPECT_EQ(endDialog()->winnings(), root().betraceWinReward);
}

TEST_F(RaceStatesTest, TheTimerDeclaresThePlayerUntilTheLastCarRuleSaysOtherwise) {
    StartTeamRace();
    const std::int32_t money = save().money;
    std::vector<Car*> players = Team(Team::Player);
    Fall(*players[0]);
    // Called directly in place of a wait. It shows the dialog at once but leaves raceEnded false,
    // so later falls can still overturn the result.
    raceState().OnRunmatTimerEnd();
    EXPECT_FALSE(raceState().raceEnded);
    EXPECT_EQ(raceState().winningObject, players[0]);  // first in round order, fallen or not
    ASSERT_NE(endDialog(), nullptr);
    EXPECT_TRUE(endDialog()->userWon());
    EXPECT_EQ(endDialog()->winnings(), root().raceWinReward);
    for (std::size_t i = 1; i < players.size(); ++i)
        Fall(*players[i]);
    EXPECT_TRUE(raceState().raceEnded);
    EXPECT_EQ(raceState().winningObject->GetComponent<Car>()->team, Team::Computer);
    Seconds(1.1);
    EXPECT_FALSE(endDialog()->userWon());
    CloseEndDialog();
    // Only the losing reward arrives: the win that the timer's dialog showed was not paid.
    EXPECT_EQ(save().money, money + root().raceLoseReward);
}

TEST_F(RaceStatesTest, TheTimerAfterTheDecisionChangesNothing) {
    StartTeamRace();
    for (Car* cpu : Team(Team::Computer))
        Fall(*cpu);
    RunmatObject* winner = raceState().winningObject;
    ASSERT_NE(winner, nullptr);
    raceState().OnRunmatTimerEnd();
    EXPECT_EQ(raceState().winningObject, winner);
    EXPECT_EQ(endDialog(), nullptr);  // still the one-second wait of the decision
}

TEST_F(RaceStatesTest, AWheelEnteringTheTriggerTakesItsCarOut) {
    StartTeamRace();
    Car* car = carRound().currentCars.front();
    ASSERT_FALSE(car->wheels.empty());
    const int left = carRound().GetObjectsLeftCount();
    Fall(*car->wheels.front());
    EXPECT_EQ(carRound().GetObjectsLeftCount(), left - 1);
    Fall(*car->wheels.back());  // another collider of the same car: no further effect
    EXPECT_EQ(carRound().GetObjectsLeftCount(), left - 1);
    // The fallen car stays in this list, so GetObjectsLeftCount is what tells how many still race.
    EXPECT_EQ(carRound().GetAllActiveObjects().size(), carRound().currentCars.size());
}

TEST_F(RaceStatesTest, ABonusRaceIsWonByThePickAndALostOnePaysOnlyExperience) {
    for (const bool pickSurvives : {true, false}) {
        game->SetNewMiscCollection();
        Enter(GameState::MiscPreRace);
        auto& round = dynamic_cast<MiscObjectRound&>(*game->currentRound);
        ASSERT_GE(round.currentObjects.size(), 2u);
        round.userObject = round.currentObjects.front();
        game->SetGameState(GameState::MiscRace);
        SkipCountdown();
        // Copied anew in each pass, because the first pass has already changed the save.
        const PlayerSave before = save();
        // When the pick must lose, it falls first; with three objects, 0 and 1 drop and the check
        // below stops before 2.
        for (std::size_t i = pickSurvives ? 1 : 0; i < round.currentObjects.size(); ++i) {
            if (round.activeObjects.size() == 1) break;
            Fall(*round.currentObjects[i]);
        }
        ASSERT_TRUE(raceState().raceEnded);
        Seconds(1.1);
        CloseEndDialog();
        EXPECT_EQ(save().money, before.money + (pickSurvives ? root().raceWinReward : 0));
        EXPECT_EQ(save().xp, before.xp + root().xpGainOnWin);
        game->CancelRound();
        game->SetGameState(GameState::Menu);
    }
}

}  // namespace
}  // namespace gametest
