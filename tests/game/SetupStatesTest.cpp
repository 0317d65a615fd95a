// The set-up states on the real scene: who stands where, which rarities the
// computer team is drawn from, the line-up layouts, a team change, the bonus
// race's objects and the bet race's cars.

#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/physics/Rigidbody.h"
#include "messages/codec/EnumNames.h"
#include "player/PlayerService.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/objects/RoundRunmatObject.h"

namespace gametest {
namespace {

// Enters the set-up states and inspects the round and the cars' places, mostly before a race
// starts. Entering a state builds its round from the configuration and the save, so a test changes
// those first and reads the result afterwards. Places are checked by matching a car's position to
// the spawn columns of the scene.
class SetupStatesTest : public GameFixture {
  protected:
    PreRaceState& preRace() { return *game->GetGameStateBehaviour<PreRaceState>(); }
    // The column whose rows hold this position, or null.
    CarSpawnColumn* ColumnAt(eng::Vec3 p) const {
        for (CarSpawnColumn* c : game->carSpawnColumns)
            for (eng::Transform* row : c->rows) {
                const eng::Vec3 r = row->position();
                // Height is ignored, and each axis may differ by less than 0.01: a car 0.005 off
                // still matches, one 0.02 off does not.
                if (std::abs(r.x - p.x) < 0.01f && std::abs(r.z - p.z) < 0.01f) return c;
            }
        return nullptr;
    }
};

TEST_F(SetupStatesTest, ATeamRaceStandsTheComputerFirstThenThePlayersOnTheirSidesFrozen) {
    Enter(GameState::PreRace);
    const CarRound& round = carRound();
    const auto computer = static_cast<std::size_t>(root().carsPerTeamMainRace);
    ASSERT_EQ(round.currentCars.size(), computer + root().initialCars.size());
    for (std::size_t i = 0; i < round.currentCars.size(); ++i) {
        const Car& car = *round.currentCars[i];
        EXPECT_EQ(car.team, i < computer ? Team::Computer : Team::Player) << i;
        EXPECT_TRUE(car.rigidBody->isKinematic()) << car.gameObject().name();
        EXPECT_FALSE(car.canMove);
    }
    // The player cars follow the computer's, so with four computer cars, car 4 must carry the
    // first name in initialCars.
    for (std::size_t i = computer; i < round.currentCars.size(); ++i)
        EXPECT_EQ(round.currentCars[i]->gameObject().name(), root().initialCars[i - computer]);
    EXPECT_EQ(preRace().cpuCars.size(), computer);
    EXPECT_NE(round.otherTeamName, "Computer");
}

TEST_F(SetupStatesTest, TheComputerTeamsRaritiesFollowTheRoundNumber) {
    for (const int round : {0, 3}) {
        // Set before Enter, since the computer cars are drawn while the state is being entered.
        save().roundNumber = round;
        Enter(GameState::PreRace);
        const auto& rarities = round == 0 ? root().baseRaceRarities : root().rareRaceRarities;
        const auto& cpu = preRace().cpuCars;
        // The list may be shorter than the team; cars beyond it are not checked. A longer list
        // would index past the end of cpu below.
        ASSERT_LE(rarities.size(), cpu.size());
        for (std::size_t i = 0; i < rarities.size(); ++i)
            EXPECT_EQ(cpu[i]->rarity, *ParseEnum<Rarity>(rarities[i]))
                << "round " << round << " car " << i;
        // Leaves the state, so that the next pass enters it again and draws a new team.
        game->CancelRound();
        game->SetGameState(GameState::Menu);
    }
}

TEST_F(SetupStatesTest, LayoutChancesThatAreAllZeroTakeTheFirstEntry) {
    auto& chances = game->config.root->carConfig->layoutChances;
    chances.clear();
    for (CarLayout layout : {CarLayout::Random, CarLayout::Alternating}) {
        CarLayoutChance c;
        c.carLayout = layout;
        c.chance = 0;
        chances.push_back(c);
    }
    // With a total weight of 0 no entry can win the draw. Random is simply the layout listed first
    // here, so swapping the two entries would change the expected value.
    EXPECT_EQ(PreRaceState::ChooseLayout(), CarLayout::Random);
}

TEST_F(SetupStatesTest, TheAlternatingLayoutPutsPlayerAndComputerSideBySideInEveryRow) {
    auto& chances = game->config.root->carConfig->layoutChances;
    chances.clear();
    CarLayoutChance alternating;
    alternating.carLayout = CarLayout::Alternating;
    // As the only entry with a weight above 0, this layout is certain to be chosen.
    alternating.chance = 1;
    chances.push_back(alternating);
    Enter(GameState::PreRace);
    // Both lists are copied before StartRace places the cars, so the expected order is the one
    // from the set-up.
    const std::vector<Car*> players = preRace().playerCars;
    const std::vector<Car*> cpus = preRace().cpuCarObjects;
    preRace().StartRace();
    const auto& columns = game->carSpawnColumns;
    // Even positions take a player and odd ones a computer car, filling a row across all columns
    // before the next. With four columns, k = 5 is cpus[2] in row 1, column 1. The indexing relies
    // on teams of equal size.
    for (std::size_t k = 0; k < players.size() + cpus.size(); ++k) {
        const Car* car = k % 2 == 0 ? players[k / 2] : cpus[k / 2];
        const std::size_t row = k / columns.size(), column = k % columns.size();
        EXPECT_EQ(ColumnAt(car->transform().position()), columns[column]) << "position " << k;
        // ColumnAt accepts any row of the column, so this check pins the car to the right one.
        EXPECT_NEAR(car->transform().position().z, columns[column]->rows[row]->position().z, 0.01f);
    }
}

TEST_F(SetupStatesTest, ATeamChangeRefillsOnlyThePlayersColumns) {
    Enter(GameState::PreRace);
    const std::vector<Car*> cpus = preRace().cpuCarObjects;
    std::vector<eng::Vec3> cpuPlaces;
    for (Car* c : cpus)
        cpuPlaces.push_back(c->transform().position());
    PlayerService::TeamCars& team = PlayerService::GetTeamCarsList();
    const ConfigCarPreset* taxi = PlayerService::FindCarPreset("city_taxi");
    ASSERT_NE(taxi, nullptr);
    team[1] = taxi;
    // The new line-up is stored first, so that the rebuild on the next line finds it.
    PlayerService::UpdateTeamCarsList(team);
    preRace().ClearAndSetupPlayerCars();
    ASSERT_EQ(preRace().playerCars.size(), team.size());
    EXPECT_EQ(preRace().playerCars[1]->gameObject().name(), "city_taxi");
    EXPECT_EQ(save().teamCars[1], "city_taxi");
    // Compared exactly, without a tolerance, because the computer cars must not be placed again at
    // all.
    for (std::size_t i = 0; i < cpus.size(); ++i)
        EXPECT_EQ(cpus[i]->transform().position(), cpuPlaces[i]);
    for (Car* player : preRace().playerCars)
        EXPECT_EQ(ColumnAt(player->transform().position())->teamPreference, Team::Player);
    // The total shows that the old player cars left the round and were not kept beside the new
    // ones.
    EXPECT_EQ(carRound().currentCars.size(), cpus.size() + team.size());
}

TEST_F(SetupStatesTest, ABonusRaceStandsAtMostMaxPerRaceDistinctObjects) {
    // Changed by reference in every collection, because the test does not control which one is
    // taken next.
    for (MiscObjectCollection& c : game->miscObjectCollections)
        c.maxPerRace = 2;
    game->SetNewMiscCollection();
    Enter(GameState::MiscPreRace);
    const auto& round = dynamic_cast<MiscObjectRound&>(*game->currentRound);
    ASSERT_EQ(round.currentObjects.size(), 2u);
    EXPECT_NE(round.currentObjects[0]->gameObject().name(),
              round.currentObjects[1]->gameObject().name());
    EXPECT_EQ(round.activeObjects, round.currentObjects);
    EXPECT_EQ(round.winReward, root().raceWinReward);
    EXPECT_EQ(round.baseReward, 0);
}

TEST_F(SetupStatesTest, ABetRaceStandsDifferentPresets) {
    Enter(GameState::PreCarBetRace);
    const auto& round = dynamic_cast<CarBetRound&>(*game->currentRound);
    // The set drops repeated names, so it matches the number of cars only if no preset appears
    // twice.
    std::set<std::string> presets;
    for (const Car* car : round.currentCars)
        presets.insert(car->nameId);
    EXPECT_EQ(round.currentCars.size(), static_cast<std::size_t>(root().carsPerBetRace));
    EXPECT_EQ(presets.size(), round.currentCars.size());
    EXPECT_EQ(round.winReward, root().betraceWinReward);
    EXPECT_EQ(round.baseReward, root().betraceLoseReward);
}

}  // namespace
}  // namespace gametest
