/*
 * Drives the player service's car, coin, level, team and track operations through its static calls
 * and checks the results in memory and on disk. A test may first write a save with WriteStore,
 * then StartServices brings it in, and the calls under test change the save that
 * PlayerSaveStore::Save() exposes. ReadStore then shows what reached the file. State carries over
 * between calls within a test, so a save has to be written before the services start, and loops
 * restore what the previous pass changed.
 */
#include "player/PlayerService.h"

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"

namespace playertest {
namespace {

using testsupport::LogCapture;

class PlayerServiceTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        spawn = world.CreateObject("Spawn");
        // Both the position and the rotation differ from the defaults, so a spawned car that
        // ignored the given transform would fail the pose checks.
        spawn->transform().SetPose({1.0f, 2.0f, 3.0f}, eng::Quat(0.0f, 0.0f, 1.0f, 0.0f));
    }
    // The id must exist in the configuration, because the result of Find is dereferenced
    // unchecked. The reference points at the configuration's own entry, which lets tests compare
    // addresses with the pointers the service returns.
    const ConfigCarPreset& P(const char* id) { return *config.carPresets.Find(id); }
    // Drops the three-letter "Car" prefix of the object's name, so "CarJeep" gives "Jeep". A null
    // car gives "none", so an empty draw shows up as a failed comparison and not as a crash.
    static std::string IdOf(const Car* car) {
        return car ? car->gameObject().name().substr(3) : "none";
    }
    eng::SceneObject* spawn = nullptr;
};

TEST_F(PlayerServiceTest, OwnedCarsFollowTheConfigurationOrderAndUnknownIdsStayInTheSave) {
    PlayerSave save;
    // RareB stands before Sedan here but after it in the configuration, and Ghost matches no
    // preset. The result therefore shows both the reordering and the skipping of unknown ids.
    save.ownedCars = {"RareB", "Ghost", "Sedan"};
    WriteStore(save);
    StartServices();
    std::vector<std::string> owned;
    for (const ConfigCarPreset* p : PlayerService::GetAllPlayerOwnedCars())
        owned.push_back(*p->id);
    EXPECT_EQ(owned, (std::vector<std::string>{"Sedan", "RareB"}));
    EXPECT_EQ(PlayerSaveStore::Save()->ownedCars, save.ownedCars);
    EXPECT_TRUE(PlayerService::PlayerHasCar(P("RareB")));
    EXPECT_FALSE(PlayerService::PlayerHasCar(P("Van")));
}

// With RareA, RareB and RareC as candidates, the first draw picks among all but the last, so A or
// B. Two then remain and the same rule leaves one choice, the other of A and B. RareC comes out
// only when it stands alone, and a fourth draw finds nothing.
TEST_F(PlayerServiceTest, RarityDrawsNeverTakeTheLastCandidateWhileOthersRemain) {
    StartServices();
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        eng::Random::InitState(seed);
        // The previous pass used up every Rare car, so without this reset the first draw of the
        // next seed would return null.
        PlayerService::ResetRandomCarSelection();
        const std::string first =
            IdOf(PlayerService::GetRandomCar(spawn->transform(), Rarity::Rare));
        EXPECT_TRUE(first == "RareA" || first == "RareB") << first;
        const std::string second =
            IdOf(PlayerService::GetRandomCar(spawn->transform(), Rarity::Rare));
        EXPECT_EQ(second, first == "RareA" ? "RareB" : "RareA");
        EXPECT_EQ(IdOf(PlayerService::GetRandomCar(spawn->transform(), Rarity::Rare)), "RareC");
        EXPECT_EQ(PlayerService::GetRandomCar(spawn->transform(), Rarity::Rare), nullptr);
    }
}

TEST_F(PlayerServiceTest, ASpawnedCarStandsAtThePositionWithItsPresetApplied) {
    StartServices();
    Car* car = PlayerService::SpawnCar(P("Jeep"), spawn->transform());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject().name(), "CarJeep");
    EXPECT_EQ(car->transform().position(), spawn->transform().position());
    // A quaternion and its negation describe the same rotation, so equal rotations give a dot
    // product of 1 or -1. The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), spawn->transform().rotation())),
                1.0f, 1e-5f);
    EXPECT_TRUE(car->carConfig.has_value());
    EXPECT_EQ(PlayerService::GetCarPresetTemplate(P("Jeep")),
              world.resources().LoadTemplate("Cars/BodyJeep"));
}

TEST_F(PlayerServiceTest, TheWholePoolIsDrawnOnceThenReportsItIsEmpty) {
    StartServices();
    std::set<std::string> drawn;
    // One draw is made per preset and the set drops repeats, so a set as large as the pool means
    // no car came twice.
    for (std::size_t i = 0; i < config.carPresets.size(); ++i)
        drawn.insert(IdOf(PlayerService::GetRandomCar(spawn->transform())));
    EXPECT_EQ(drawn.size(), config.carPresets.size());
    // Capturing starts only after the pool is used up, so the lines it holds come from the failing
    // draw.
    LogCapture log;
    EXPECT_EQ(PlayerService::GetRandomCar(spawn->transform()), nullptr);
    EXPECT_FALSE(log.lines().empty());
    PlayerService::ResetRandomCarSelection();
    EXPECT_NE(PlayerService::GetRandomCar(spawn->transform()), nullptr);
}

TEST_F(PlayerServiceTest, LevelIsXpDividedByAThousand) {
    StartServices();
    // The pairs sit on both sides of a level boundary: the division drops the remainder, so 999
    // gives 0, 1000 gives 1 and 2999 still gives 2.
    for (auto [xp, level] :
         std::vector<std::pair<int, int>>{{0, 0}, {999, 0}, {1000, 1}, {2999, 2}}) {
        PlayerSaveStore::Save()->xp = xp;
        EXPECT_EQ(PlayerService::GetPlayerLevel(), level) << xp;
    }
}

TEST_F(PlayerServiceTest, PurchaseNeedsTheCoinsAndACarNotYetOwned) {
    StartServices();
    struct Case {
        const char* car;
        int money;
        bool bought;
        int moneyAfter;
    };
    // The Jeep is bought with exactly 200 coins, leaving 0, and refused at 199 with the coins
    // untouched. The Sedan is refused despite 500 coins because the starting save already owns it.
    for (const Case& c : {Case{"Jeep", 200, true, 0}, Case{"Jeep", 199, false, 199},
                          Case{"Sedan", 500, false, 500}}) {
        SCOPED_TRACE(c.car + std::to_string(c.money));
        PlayerSave& save = *PlayerSaveStore::Save();
        save.money = c.money;
        // The first case buys the Jeep, so it is taken out again before the next one. Init follows
        // the edit so that the service begins each case from the changed save.
        std::erase(save.ownedCars, "Jeep");
        PlayerService::Init(world, config, nullptr);
        const auto ownedBefore = save.ownedCars;
        EXPECT_EQ(PlayerService::PurchaseCar(P(c.car)), c.bought);
        EXPECT_EQ(save.money, c.moneyAfter);
        // The std::string makes this compare text; two plain character pointers would compare
        // addresses.
        EXPECT_EQ(PlayerService::PlayerHasCar(P(c.car)), c.bought || c.car == std::string("Sedan"));
        if (c.bought) {
            EXPECT_EQ(save.ownedCars.back(), c.car);
            EXPECT_EQ(ReadStore(), save);
            EXPECT_EQ(PlayerService::GetAllPlayerOwnedCars().back(), &P(c.car));
        } else {
            EXPECT_EQ(save.ownedCars, ownedBefore);
        }
    }
}

TEST_F(PlayerServiceTest, AVideoBuysOnlyVideoCarsAndCostsNoCoins) {
    StartServices();
    PlayerService::PurchaseVideoAdCar(P("Jeep"));
    EXPECT_FALSE(PlayerService::PlayerHasCar(P("Jeep")));
    PlayerService::PurchaseVideoAdCar(P("Coupe"));
    // The repeated call must not add a second entry: the stored list below holds Coupe once.
    PlayerService::PurchaseVideoAdCar(P("Coupe"));
    EXPECT_TRUE(PlayerService::PlayerHasCar(P("Coupe")));
    EXPECT_EQ(PlayerSaveStore::Save()->money, 100);
    EXPECT_EQ(ReadStore().ownedCars, (std::vector<std::string>{"Sedan", "Van", "Coupe"}));
}

TEST_F(PlayerServiceTest, DailyCoinsComeAtTheFirstCheckStrictlyAfterTheDelay) {
    StartServices(&host);
    PlayerService::TryGiveDailyCoins();  // never paid before: pays at once
    EXPECT_EQ(PlayerSaveStore::Save()->lastDailyCoinsTime, kNow);
    // After the payment at kNow, a check exactly 24 hours later pays nothing and one second more
    // pays. The last check comes only 3599 seconds after that second payment, so it pays nothing
    // either.
    const std::vector<std::pair<std::int64_t, bool>> checks = {{kNow + 3600, false},
                                                               {kNow + 24 * 3600, false},
                                                               {kNow + 24 * 3600 + 1, true},
                                                               {kNow + 25 * 3600, false}};
    int paid = 1;
    for (auto [at, pays] : checks) {
        eng::Clock::SetOverrideMillis(at * 1000);
        PlayerService::TryGiveDailyCoins();
        // The bool adds 0 or 1, so the expected balance is 150 after the first payment and 200
        // after the second.
        paid += pays;
        EXPECT_EQ(PlayerSaveStore::Save()->money, 100 + 50 * paid) << at - kNow;
    }
    EXPECT_EQ(host.moneyGains, (std::vector<int>{50, 50}));
    EXPECT_EQ(ReadStore().lastDailyCoinsTime, kNow + 24 * 3600 + 1);
}

TEST_F(PlayerServiceTest, SwappingASecondCarKeepsItsPlaceInTheSavedTeam) {
    PlayerSave save;
    // The chained assignment gives the save the same four cars as owned and as team.
    save.ownedCars = save.teamCars = {"Sedan", "Van", "Jeep", "RareA"};
    WriteStore(save);
    StartServices();
    PlayerService::TeamCars& team = PlayerService::GetTeamCarsList();
    ASSERT_EQ(team.size(), 4u);
    // The team is a reference to the service's own list, so this edits it in place and the update
    // below receives that same object. UpdateTeamCarsList must therefore cope with its argument
    // being the list it keeps; the edit reaches the save only through that call.
    team[1] = &P("Coupe");
    PlayerService::UpdateTeamCarsList(team);
    const std::vector<std::string> expected = {"Sedan", "Coupe", "Jeep", "RareA"};
    EXPECT_EQ(PlayerSaveStore::Save()->teamCars, expected);
    EXPECT_EQ(ReadStore().teamCars, expected);
    EXPECT_EQ(&PlayerService::GetTeamCarsList(), &team);
}

TEST_F(PlayerServiceTest, TrackNameFallsBackToTheDefaultAndUnknownNamesAreErrors) {
    StartServices();
    EXPECT_EQ(PlayerService::GetPlayersTrackName(), "Classic");
    PlayerSaveStore::Save()->track = "Neon";
    EXPECT_EQ(PlayerService::GetPlayersTrackName(), "Neon");
    // Equality here relies on the resources giving the same texture for repeated loads of one
    // path.
    EXPECT_EQ(PlayerService::GetTrack("Neon"),
              world.resources().Load<eng::Texture>("Tracks/NeonSkin"));
    LogCapture log;
    EXPECT_EQ(PlayerService::GetTrack("Moon"), nullptr);
    EXPECT_TRUE(log.Contains("Moon"));
    EXPECT_EQ(PlayerService::FindCarPreset("Moon"), nullptr);
    EXPECT_EQ(PlayerService::FindCarPreset("Van"), &P("Van"));
}

}  // namespace
}  // namespace playertest
