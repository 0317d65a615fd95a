// The game controller on the real scene: the state history, the choice of
// the next set-up state, placement on the spawn grid, the end and the
// cancelling of a round, the save on pause, the first launch and a config
// that cannot be loaded.

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "GameFixture.h"
#include "content/Content.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "race/belt/CarSpawnColumn.h"
#include "screens/settings/UsernamePopup.h"
#include "support/LogCapture.h"

namespace gametest {
namespace {

using ::testing::ElementsAre;

// Keeps the order of currentCars. Callers take front() without a check, so the team must have at
// least one car.
std::vector<Car*> TeamOf(const CarRound& round, Team team) {
    std::vector<Car*> out;
    for (Car* car : round.currentCars)
        if (car->team == team) out.push_back(car);
    return out;
}

// Decodes the file into a fresh save, so tests compare what reached the disk with the save in
// memory. A file that cannot be opened reads as no bytes, which leaves the default values.
PlayerSave ReadSaveFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    PlayerSave save;
    MessageReader::MergeFrom(save, std::span<const std::uint8_t>(bytes));
    return save;
}

using GameTest = GameFixture;

TEST_F(GameTest, FirstLaunchGivesTheFirstRunSavePlusTheDailyCoinsAndAsksForAName) {
    const PlayerSave& s = save();
    EXPECT_EQ(s.money, 100 + root().dailyCoinAmount);
    EXPECT_EQ(s.ownedCars, root().initialCars);
    EXPECT_EQ(s.teamCars, root().initialCars);
    EXPECT_THAT(s.ownedTracks, ElementsAre(*root().defaultTrack));
    EXPECT_TRUE(s.musicOn);
    EXPECT_TRUE(s.soundOn);
    EXPECT_EQ(s.saveVersion, 1);
    EXPECT_EQ(s.username.value_or(""), "Player");
    EXPECT_NE(world.FindObjectOfType<UsernamePopup>(), nullptr);
    EXPECT_EQ(game->GetGameState(), GameState::Menu);
    // The first save must already be on disk, daily coins included, before the player does
    // anything.
    EXPECT_EQ(ReadSaveFile(PlayerSaveStore::SavePath()).money, s.money);
}

// A state enters the history when it is left. Starting from Menu, the four changes leave Menu,
// PreRace, Race and MiscPreRace in turn, and the fourth entry pushes out the oldest, Menu.
TEST_F(GameTest, TheHistoryKeepsTheLastThreeStatesLeft) {
    game->SetGameState(GameState::PreRace);
    game->SetGameState(GameState::Race);
    game->SetNewMiscCollection();
    game->SetGameState(GameState::MiscPreRace);
    game->SetGameState(GameState::Menu);
    EXPECT_THAT(game->lastGameStates,
                ElementsAre(GameState::PreRace, GameState::Race, GameState::MiscPreRace));
    // The newest entry is MiscPreRace, which is not a car state, so the search goes one further
    // back to Race.
    EXPECT_EQ(game->GetLastCarGameState(), GameState::Race);
}

// One row of the table below. The history runs from oldest to newest and leaves out the current
// state.
struct NextStateCase {
    int bonusRoundNum;
    int roundNumber;
    GameState current;
    std::vector<GameState> history;
    GameState expected;
};

TEST_F(GameTest, TheNextSetUpStateFollowsTheBonusRoundsAndTheLastCarRace) {
    using S = GameState;
    // Rounds 5 and 10 are multiples of 5 and lead to a bonus round. After a bonus race at round 6
    // the history decides: a bet race there leads back to PreCarBetRace, and PreRace is the
    // fallback when it holds no car state. With 1 each round is a bonus round, even straight after
    // another, and 0 turns bonus rounds off.
    const std::vector<NextStateCase> cases = {
        {5, 5, S::Race, {S::Menu, S::PreRace}, S::MiscPreRace},
        {5, 10, S::CarBetRace, {S::Menu, S::PreCarBetRace}, S::MiscPreRace},
        {5, 6, S::MiscRace, {S::PreCarBetRace, S::CarBetRace, S::MiscPreRace}, S::PreCarBetRace},
        {5, 6, S::MiscRace, {S::PreRace, S::Race, S::MiscPreRace}, S::PreRace},
        {5, 6, S::MiscRace, {S::Menu, S::Menu, S::MiscPreRace}, S::PreRace},
        {5, 4, S::CarBetRace, {S::Menu, S::PreCarBetRace}, S::PreCarBetRace},
        {5, 3, S::Race, {S::Menu, S::PreRace}, S::PreRace},
        {1, 7, S::Race, {S::Menu, S::PreRace}, S::MiscPreRace},
        {1, 8, S::MiscRace, {S::Race, S::MiscPreRace}, S::MiscPreRace},
        {0, 3, S::Race, {S::Menu, S::PreRace}, S::PreRace},
    };
    for (const NextStateCase& c : cases) {
        game->config.root->bonusRoundNum = c.bonusRoundNum;
        save().roundNumber = c.roundNumber;
        // State and history are written directly, because SetGameState would enter the state and
        // add to the history under test.
        game->gameState = c.current;
        game->lastGameStates = c.history;
        EXPECT_EQ(game->GetNextPreRaceState(nullptr), c.expected)
            << "bonus every " << c.bonusRoundNum << ", round " << c.roundNumber << ", from "
            << GameStateName(c.current);
    }
    // The last case leaves Race here although no race was entered, so the state goes back to the
    // one the scene is really in before teardown.
    game->gameState = GameState::Menu;
}

TEST_F(GameTest, PlacementFillsTheGridRowByRowAndReturnsNoneWhenFull) {
    std::vector<CarSpawnColumn*> columns{game->carSpawnColumns[0], game->carSpawnColumns[1]};
    // Start-up may have left places taken, and the expected order below assumes an empty grid.
    for (CarSpawnColumn* c : columns)
        c->ClearRowOccupation();
    std::vector<eng::Transform*> expected;
    // Both columns get a car in row 0 before either gets one in row 1, so the outer loop runs over
    // rows.
    for (int row = 0; row < 3; ++row)
        for (CarSpawnColumn* c : columns)
            expected.push_back(c->rows[static_cast<std::size_t>(row)]);
    // Each call also claims the place it returns, which is why the same call gives the next one.
    // Two columns of three rows give six places, and the seventh call finds none.
    for (eng::Transform* want : expected)
        EXPECT_EQ(game->GetObjectPlacementTransform(columns), want);
    EXPECT_EQ(game->GetObjectPlacementTransform(columns), nullptr);
}

TEST_F(GameTest, EndingATeamRacePaysItOnceMovesOnAndWritesTheSave) {
    StartTeamRace();
    // Taken after the start, so the differences below come from ending the round alone.
    const std::int32_t money = save().money;
    const std::int64_t xp = save().xp;
    Car* winner = TeamOf(carRound(), Team::Player).front();
    game->EndRound(winner);
    EXPECT_EQ(save().money, money + root().raceWinReward);
    EXPECT_EQ(save().xp, xp + root().xpGainOnWin);
    EXPECT_EQ(save().roundNumber, 1);
    EXPECT_EQ(game->GetGameState(), GameState::PreRace);
    EXPECT_EQ(ReadSaveFile(PlayerSaveStore::SavePath()).money, save().money);
    // A second end for the same winner arrives when the game has already moved on to PreRace. It
    // must neither pay nor count another round.
    game->EndRound(winner);
    EXPECT_EQ(save().money, money + root().raceWinReward);
    EXPECT_EQ(save().roundNumber, 1);
}

TEST_F(GameTest, ATournamentRaceEndsInTheMenuWithTheRaceRewardAndThePayout) {
    // Makes sure that a tournament exists, since the next race is picked from it.
    TournamentService::GetNewOrCurrentTournamentInfo();
    const TournamentRaceInfo* race = TournamentService::GetNextRace();
    ASSERT_NE(race, nullptr);
    const auto& team = PlayerService::GetTeamCarsList();
    // Enters the player's current team, the choice that would otherwise be made on screen. The end
    // of the race must empty this list again.
    game->tournamentSelectedCars.assign(team.begin(), team.end());
    TournamentService::StartRaceAsTournament(race);
    ASSERT_TRUE(game->nextTournamentRace.has_value());
    Seconds(2.0);
    game->GetGameStateBehaviour<PreRaceState>()->StartRace();
    SkipCountdown();
    // The tournament reward takes the place of the normal race reward and is not added to it.
    EXPECT_EQ(carRound().winReward, root().tournamentWinReward);
    const std::int32_t money = save().money;
    game->EndRound(TeamOf(carRound(), Team::Player).front());
    // The payout is read after the round has ended and comes on top of the race reward.
    EXPECT_EQ(save().money,
              money + root().tournamentWinReward + TournamentService::tournamentWinnings);
    EXPECT_EQ(game->GetGameState(), GameState::Menu);
    // A race left in here would turn the next ordinary race into a tournament race.
    EXPECT_FALSE(game->nextTournamentRace.has_value());
    EXPECT_TRUE(game->tournamentSelectedCars.empty());
}

TEST_F(GameTest, CancellingPaysNothingFreesTheGridAndForgetsTheTournamentRace) {
    TournamentService::GetNewOrCurrentTournamentInfo();
    TournamentService::StartRaceAsTournament(TournamentService::GetNextRace());
    Seconds(2.0);
    // A copy, not a reference, so that it keeps the values from before the cancelling.
    const PlayerSave before = save();
    game->CancelRound();
    game->SetGameState(GameState::Menu);
    EXPECT_EQ(save().money, before.money);
    EXPECT_EQ(save().xp, before.xp);
    EXPECT_EQ(save().roundNumber, before.roundNumber);
    EXPECT_EQ(game->currentRound, nullptr);
    EXPECT_FALSE(game->nextTournamentRace.has_value());
    // Cars were placed during the set-up, so a first free row of 0 in each column shows that their
    // places were given back.
    for (CarSpawnColumn* c : game->carSpawnColumns) {
        EXPECT_TRUE(c->AnyFree());
        EXPECT_EQ(c->FreeRow(), 0);
    }
    // Entering an ordinary race afterwards must bring the normal reward, which shows that nothing
    // of the tournament race carried over.
    Enter(GameState::PreRace);
    EXPECT_EQ(carRound().winReward, root().raceWinReward);
}

TEST_F(GameTest, PausingWritesTheSaveWhateverTheState) {
    Enter(GameState::PreRace);
    // Written straight to the save in memory, so the value can reach the file only through the
    // pause.
    save().money = 4321;
    world.NotifyApplicationPause(true);
    EXPECT_EQ(ReadSaveFile(PlayerSaveStore::SavePath()).money, 4321);
    // A different amount for quitting, so that the file written by the pause cannot satisfy the
    // second check.
    save().money = 1234;
    world.NotifyApplicationQuit();
    EXPECT_EQ(ReadSaveFile(PlayerSaveStore::SavePath()).money, 1234);
}

// Stands outside the fixture, whose SetUp requires a start-up without errors, and so sets the
// audio backend and resets the services itself.
TEST(GameStartUp, AConfigThatCannotBeLoadedStopsStartUpWithTheReason) {
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    Game::ResetServices();
    // The shipped config is the starting point, so the second broken variant differs from a
    // working one in a single value.
    const auto shipped = eng::Resources().LoadBytes("config");
    ASSERT_TRUE(shipped.has_value());
    GameConfig nan;
    MessageReader::MergeFrom(nan, std::span<const std::uint8_t>(*shipped));
    // NaN survives encoding and decoding, so this variant gets past the reader and must be refused
    // by the check on values.
    nan.root->timeBetweenHitSounds = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<std::uint8_t>> broken = {
        {0xFF, 0xFF, 0xFF},           // not a message at all
        MessageWriter::ToBytes(nan),  // decodes, but a tuning value is not a number
    };
    for (const auto& bytes : broken) {
        // Declared before the world and so destroyed after it, which keeps the capture in place
        // while the world is torn down.
        testsupport::LogCapture log;
        eng::World world;
        content::RegisterAll(world);
        // The replacement has to be registered before the scene is built, because start-up reads
        // the config during the build.
        world.resources().RegisterBytes("config", bytes);
        Game* game = content::BuildGameScene(world);
        ASSERT_NE(game, nullptr);
        // A result of 0 from rfind with position 0 means the text starts with this prefix. The
        // reason after it differs between the two variants and is left open.
        EXPECT_EQ(game->startUpError().rfind("Failed to load config due to: ", 0), 0u)
            << game->startUpError();
        EXPECT_FALSE(game->started());
        EXPECT_TRUE(log.Contains("Failed to load config due to"));
        // Further frames must not start the game after all, and no save may be loaded without a
        // valid config.
        world.RunFrames(2);
        EXPECT_EQ(PlayerSaveStore::Save(), nullptr);
    }
    // The services are shared by the whole process, so they are reset for whichever test runs
    // next.
    Game::ResetServices();
}

}  // namespace
}  // namespace gametest
