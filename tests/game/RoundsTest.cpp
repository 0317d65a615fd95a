// Rounds on their own: no winner is never the player's, and the rewards a
// round pays into a save by kind and result.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"

namespace gametest {
namespace {

using RoundsTest = GameFixture;

TEST_F(RoundsTest, NoWinnerIsNeverThePlayersAndPaysTheLosersCoins) {
    std::vector<std::unique_ptr<BaseRound>> rounds;
    rounds.push_back(
        std::make_unique<CarRound>(20, 60, std::vector<Team>{Team::Player, Team::Computer}));
    rounds.push_back(std::make_unique<CarBetRound>(10, 80));
    auto misc = std::make_unique<MiscObjectRound>();
    misc->winReward = 60;
    rounds.push_back(std::move(misc));
    for (const auto& round : rounds) {
        EXPECT_FALSE(round->HasUserBetCorrectly(nullptr));
        PlayerSave s;
        round->HandleRoundRewards(s, nullptr);
        EXPECT_EQ(s.money, round->baseReward);
        EXPECT_EQ(s.xp, root().xpGainOnWin);
    }
}

TEST_F(RoundsTest, ATeamRoundIsWonByAnyPlayerCarAndLostByAComputerCar) {
    StartTeamRace();
    CarRound& round = carRound();
    for (const Car* car : round.currentCars) {
        PlayerSave s;
        round.HandleRoundRewards(s, car);
        EXPECT_EQ(s.money,
                  car->team == Team::Player ? root().raceWinReward : root().raceLoseReward);
    }
}

}  // namespace
}  // namespace gametest
