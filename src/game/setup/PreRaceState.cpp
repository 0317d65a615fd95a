/*
 * Builds a two-team race in Activate: the round goes to Game first, then the computer's and the
 * player's cars are placed on the columns that prefer their team. Each car enters the round
 * through SetupCar and also a per-team list, which the alternating layout reads. StartRace may
 * move the cars before it switches state, and Deactivate empties the per-team lists but leaves the
 * cars to the round.
 */
#include "game/setup/PreRaceState.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "game/rounds/CarRound.h"
#include "messages/codec/EnumNames.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/belt/Runmat.h"
#include "race/cameras/CameraDollyUpdater.h"
#include "race/objects/Car.h"

namespace runmat {

namespace {

const RootConfig& Root() {
    return *Game::instance->config.root;
}

eng::Transform& PlacementOrThrow(const std::vector<CarSpawnColumn*>& columns, int index) {
    eng::Transform* at = Game::instance->GetObjectPlacementTransform(columns);
    if (!at)
        throw std::runtime_error("the spawn grid has no free row for car " +
                                 std::to_string(index));
    return *at;
}

// A name that is no rarity gives null, which lets SpawnComputerCar fall through to its next
// source.
Car* RandomCarOf(const std::string& rarityName, const eng::Transform& position) {
    const std::optional<Rarity> rarity = ParseEnum<Rarity>(rarityName);
    if (!rarity) {
        eng::Log::Error("\"" + rarityName + "\" is not a rarity");
        return nullptr;
    }
    return PlayerService::GetRandomCar(position, *rarity);
}

}  // namespace

// Built on the first call and reused. The flag marks the list as built, so a grid without player
// columns is not searched again each time.
const std::vector<CarSpawnColumn*>& PreRaceState::PlayerRows() {
    if (playerRowsKnown_) return playerRows_;
    for (CarSpawnColumn* c : Game::instance->carSpawnColumns)
        if (c->teamPreference == Team::Player) playerRows_.push_back(c);
    playerRowsKnown_ = true;
    return playerRows_;
}

bool PreRaceState::isTournamentRace() const {
    return Game::instance && Game::instance->nextTournamentRace.has_value();
}

void PreRaceState::Activate() {
    Game& game = *Game::instance;
    game.runmat->forceMultiplier = 0.0f;
    SetEnabled(true);
    game.runmat->settings = runmatSettings;
    // SpawnComputerCar reads roundNumber from the save, so the save must be loaded before the cars
    // are set up.
    if (!PlayerSaveStore::IsLoaded()) PlayerSaveStore::LoadSave();
    const RootConfig& root = Root();
    const bool tournament = isTournamentRace();
    const std::int32_t base = tournament ? root.tournamentLoseReward : root.raceLoseReward;
    const std::int32_t win = tournament ? root.tournamentWinReward : root.raceWinReward;
    auto round = std::make_unique<CarRound>(base, win, std::vector<Team>{Team::Player, Team::Computer});
    CarRound* carRound = round.get();
    // Both set-up steps below add cars through this pointer; while it is null, SetupCar ignores
    // every car.
    baseCarRound = carRound;
    game.currentRound = std::move(round);
    SetupComputerCars();
    SetupPlayerCars();
    if (!root.computerTeamNames.empty()) {
        const int pick = eng::Random::Range(0, static_cast<int>(root.computerTeamNames.size()));
        carRound->otherTeamName = root.computerTeamNames[static_cast<std::size_t>(pick)];
    }
    carRound->RegisterObjectsWithCamera();
    if (game.runmatCamDollyUpdater)
        game.runmatCamDollyUpdater->TryUpdateDolly(carRound->GetObjectsLeftCount());
}

void PreRaceState::SetupComputerCars() {
    Game& game = *Game::instance;
    std::vector<CarSpawnColumn*> columns;
    for (CarSpawnColumn* c : game.carSpawnColumns)
        if (c->teamPreference == Team::Computer) columns.push_back(c);
    PlayerService::ResetRandomCarSelection();
    const RootConfig& root = Root();
    const bool tournament = isTournamentRace();
    const int count = tournament ? root.carsPerTournamentRace : root.carsPerTeamMainRace;
    for (int i = 0; i < count; ++i) {
        const eng::Transform& position = PlacementOrThrow(columns, i);
        Car* car = SpawnComputerCar(i, position);
        if (!car) throw std::runtime_error("no car could be drawn for computer car " + std::to_string(i));
        car->team = Team::Computer;
        SetupCar(car);
        // Entry i of cpuCarObjects and of cpuCars belongs to the same car.
        cpuCarObjects.push_back(car);
        cpuCars.push_back(game.FindCarPreset(*car));
    }
}

// Tries its sources in order: the tournament opponent's listed car, the opponent's rarity for this
// slot, the rarity list for the round number, then any random car. With 2 carIds and 4 rarities,
// slot 2 draws from rarities[2]. A listed car without a preset is logged and goes straight to the
// round-based list.
Car* PreRaceState::SpawnComputerCar(int index, const eng::Transform& position) {
    const Game& game = *Game::instance;
    const RootConfig& root = Root();
    const auto i = static_cast<std::size_t>(index);
    Car* car = nullptr;
    if (isTournamentRace()) {
        const TournamentRaceInfo& race = *game.nextTournamentRace;
        const std::string opponent = (race.TeamAIsPlayer ? race.TeamB : race.TeamA).value_or("");
        const TournamentTeam* team = game.config.tournamentTeams.Find(opponent);
        if (!team) eng::Log::Error("no tournament team \"" + opponent + "\" in the configuration");
        if (team && i < team->carIds.size()) {
            if (const ConfigCarPreset* preset = game.FindCarPreset(team->carIds[i]))
                return PlayerService::SpawnCar(*preset, position);
            eng::Log::Error("no car preset \"" + team->carIds[i] + "\" for " + opponent);
        } else if (team && i < team->rarities.size()) {
            car = RandomCarOf(team->rarities[i], position);
        }
    }
    if (car) return car;
    const std::int32_t every = root.bonusRoundNum;
    const std::int32_t round = PlayerSaveStore::Save()->roundNumber;
    // With bonusRoundNum 5, round 10 leaves remainder 0 and uses baseRaceRarities, while round 7
    // uses rareRaceRarities. A bonusRoundNum of 0 skips the division, and then only round 0 counts
    // as base.
    const bool base = (every == 0 ? round : round % every) == 0;
    const std::vector<std::string>& rarities = base ? root.baseRaceRarities : root.rareRaceRarities;
    if (i < rarities.size()) car = RandomCarOf(rarities[i], position);
    return car ? car : PlayerService::GetRandomCar(position);
}

void PreRaceState::SetupPlayerCars() {
    Game& game = *Game::instance;
    std::vector<const ConfigCarPreset*> presets;
    if (isTournamentRace()) presets = game.tournamentSelectedCars;
    // Also covers a tournament race with no selected cars, which then uses the regular team.
    if (presets.empty()) presets = PlayerService::GetTeamCarsList();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const ConfigCarPreset& preset = *presets[i];
        const eng::Transform& position = PlacementOrThrow(PlayerRows(), static_cast<int>(i));
        eng::SceneObject* object =
            world().Instantiate(PlayerService::GetCarPresetTemplate(preset), nullptr);
        if (!object) throw std::runtime_error("no car template for the preset " + *preset.id);
        object->transform().SetPose(position.position(), position.rotation());
        object->SetName(*preset.id);
        Car* car = object->GetComponent<Car>();
        if (!car) throw std::runtime_error("the template of " + *preset.id + " holds no car");
        car->team = Team::Player;
        playerCars.push_back(car);
        SetupCar(car);
    }
}

// Rebuilds the player's side and leaves the computer cars alone. Old cars leave both round lists
// before they are destroyed, so the round keeps no pointer to them. The rows must be freed before
// SetupPlayerCars looks for places, or the old cars' rows would still count as taken.
void PreRaceState::ClearAndSetupPlayerCars() {
    BaseCarRound* round = LiveRound();
    if (!round) return;
    for (Car* car : playerCars) {
        std::erase(round->currentCars, car);
        std::erase(round->activeCars, car);
        world().Destroy(&car->gameObject());
    }
    playerCars.clear();
    for (CarSpawnColumn* column : PlayerRows())
        column->ClearRowOccupation();
    SetupPlayerCars();
    round->RegisterObjectsWithCamera();
}

// Scales the random value by the sum of the weights, so they need not add up to 1. With weights 1,
// 1 and 2 and a value of 0.6 the target is 2.4; the running sum goes 1, 2, 4 and the third layout
// is chosen.
CarLayout PreRaceState::ChooseLayout() {
    const RootConfig& root = Root();
    if (!root.carConfig || root.carConfig->layoutChances.empty()) return CarLayout::HalfAndHalf;
    const auto& chances = root.carConfig->layoutChances;
    const float v = eng::Random::Value();
    float sum = 0.0f;
    for (const CarLayoutChance& c : chances)
        sum += static_cast<float>(c.chance);
    float running = 0.0f;
    for (const CarLayoutChance& c : chances) {
        running += static_cast<float>(c.chance);
        if (running >= v * sum) return c.carLayout;
    }
    return CarLayout::HalfAndHalf;
}

// Goes across the columns row by row: with 4 full columns, positions 0 to 3 are row 0 and position
// 4 starts row 1. The first column sets the row count for all.
std::vector<eng::Transform*> PreRaceState::GridPositions() const {
    const auto& columns = Game::instance->carSpawnColumns;
    std::vector<eng::Transform*> positions;
    const int rows = columns.empty() ? 0 : columns.front()->MaxRows();
    for (int row = 0; row < rows; ++row)
        for (CarSpawnColumn* column : columns)
            if (eng::Transform* t = column->GetRowTransform(row)) positions.push_back(t);
    return positions;
}

void PreRaceState::StartRace() {
    if (!LiveRound()) return;
    // Tournament races keep the line-up from the set-up, and so does HalfAndHalf, which needs no
    // move.
    if (!isTournamentRace()) {
        const CarLayout layout = ChooseLayout();
        if (layout == CarLayout::Alternating) RePlaceCarsAlternating(GridPositions());
        if (layout == CarLayout::Random) ReplaceCarsRandomly(GridPositions());
    }
    Game::instance->SetGameState(GameState::Race);
}

namespace {
// Sets the position alone, so the car keeps the yaw SetupCar gave it.
void MoveTo(Car* car, const eng::Transform& position) {
    if (car) car->transform().SetPosition(position.position());
}
}  // namespace

// Even positions go to the player and odd ones to the computer, both at index k / 2: position 4
// takes playerCars[2] and position 5 takes cpuCarObjects[2]. Once a side runs out of cars, its
// turns are skipped.
void PreRaceState::RePlaceCarsAlternating(const std::vector<eng::Transform*>& positions) {
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::vector<Car*>& side = k % 2 == 0 ? playerCars : cpuCarObjects;
        if (k / 2 < side.size()) MoveTo(side[k / 2], *positions[k]);
    }
}

// Needs a live round, which StartRace has checked. The shuffle works on a copy, so the round's own
// car order stays as it was.
void PreRaceState::ReplaceCarsRandomly(const std::vector<eng::Transform*>& positions) {
    BaseCarRound* round = LiveRound();
    round->ResetInUseRows();
    std::vector<Car*> cars = round->currentCars;
    const int n = static_cast<int>(cars.size());
    for (int i = 0; i < n; ++i)
        std::swap(cars[static_cast<std::size_t>(i)],
                  cars[static_cast<std::size_t>(eng::Random::Range(0, n))]);
    for (std::size_t k = 0; k < positions.size() && k < cars.size(); ++k)
        MoveTo(cars[k], *positions[k]);
}

// Clearing the lists lets the next Activate start from empty ones; leftover cars would shift the
// indices the alternating layout uses.
void PreRaceState::Deactivate() {
    SetEnabled(false);
    cpuCars.clear();
    playerCars.clear();
    cpuCarObjects.clear();
}

}  // namespace runmat
