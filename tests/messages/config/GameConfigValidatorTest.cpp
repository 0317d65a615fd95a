#include "messages/config/GameConfigValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "messages/ShippedConfig.h"
#include "messages/codec/EnumNames.h"

namespace runmat {
namespace {

bool Mentions(const std::vector<std::string>& problems, std::string_view text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(GameConfigValidator, FindsNoProblemInTheShippedConfig) {
    const GameConfig config = test::LoadShippedConfig();
    const auto problems = GameConfigValidator::Problems(config);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(GameConfigValidator, ShipsEnoughContentForAGoodFirstHour) {
    const GameConfig config = test::LoadShippedConfig();
    const RootConfig& root = *config.root;

    EXPECT_GE(config.carPresets.size(), 16u);
    std::map<Rarity, int> perRarity;
    std::set<std::tuple<float, float, float>> stats;
    int videoCars = 0;
    for (const auto& [id, preset] : config.carPresets) {
        ++perRarity[preset.rarity];
        stats.insert({preset.grip, preset.control, preset.stability});
        videoCars += preset.buyWithVideoAd ? 1 : 0;
    }
    EXPECT_EQ(perRarity.size(), 3u);
    EXPECT_EQ(stats.size(), config.carPresets.size()) << "every car has its own stats";
    EXPECT_GT(videoCars, 0);

    EXPECT_GE(root.tracks.size(), 6u);
    EXPECT_TRUE(std::any_of(root.tracks.begin(), root.tracks.end(),
                            [](auto& t) { return t.buyWithVideoAd; }));
    EXPECT_GE(config.tournamentTeams.size(), 8u);
    EXPECT_GE(root.computerTeamNames.size(), 12u);
    EXPECT_GE(root.chatMessages.size(), 30u);
    EXPECT_FALSE(root.carConfig->layoutChances.empty());

    // A new player (100 coins plus one daily grant) affords a second car after a few races.
    int cheapest = std::numeric_limits<int>::max();
    for (const auto& [id, preset] : config.carPresets) {
        const bool initial = std::find(root.initialCars.begin(), root.initialCars.end(), id) !=
                             root.initialCars.end();
        if (!initial && !preset.buyWithVideoAd && preset.unlockLevel == 0)
            cheapest = std::min(cheapest, preset.cost);
    }
    const int start = 100 + root.dailyCoinAmount;
    const int racesNeeded = (cheapest - start + root.raceLoseReward - 1) / root.raceLoseReward;
    EXPECT_LE(racesNeeded, 6) << "losing every race, a second car costs " << racesNeeded
                              << " races";
    EXPECT_GE(racesNeeded, 1);
}

TEST(GameConfigValidator, ReportsEachKindOfProblem) {
    const GameConfig shipped = test::LoadShippedConfig();
    struct Case {
        const char* expected;
        std::function<void(GameConfig&)> breakIt;
    };
    const Case cases[] = {
        {"root: missing", [](GameConfig& c) { c.root.reset(); }},
        {"root.carConfig.startSpeed: missing",
         [](GameConfig& c) { c.root->carConfig->startSpeed.reset(); }},
        {"root.initialCars[0]: no car preset \"ghost\"",
         [](GameConfig& c) { c.root->initialCars[0] = "ghost"; }},
        {"root.baseRaceRarities[1]: \"Epic\"",
         [](GameConfig& c) { c.root->baseRaceRarities[1] = "Epic"; }},
        {"root.rarityColours", [](GameConfig& c) { c.root->rarityColours.pop_back(); }},
        {"root.rarityColours[0]: \"red\"", [](GameConfig& c) { c.root->rarityColours[0] = "red"; }},
        {"root.defaultTrack: not one of the tracks",
         [](GameConfig& c) { c.root->defaultTrack = "Mars"; }},
        {"root.bonusRoundNum: 0 is not positive", [](GameConfig& c) { c.root->bonusRoundNum = 0; }},
        {"root.xpPerLevel", [](GameConfig& c) { c.root->xpPerLevel = 0; }},
        {"root.carsPerBetRace", [](GameConfig& c) { c.root->carsPerBetRace = 500; }},
        {"root.rareRaceRarities: 1 entries for 4 computer cars",
         [](GameConfig& c) { c.root->rareRaceRarities.resize(1); }},
        {"second track named",
         [](GameConfig& c) { c.root->tracks.push_back(c.root->tracks.front()); }},
        {"grip", [](GameConfig& c) { c.carPresets.begin()->value.grip = 0; }},
        {"control", [](GameConfig& c) { c.carPresets.begin()->value.control = 1.5f; }},
        {"carIds[0]: no car preset",
         [](GameConfig& c) { c.tournamentTeams.begin()->value.carIds = {"ghost"}; }},
        {"the chances sum to zero",
         [](GameConfig& c) {
             for (auto& chance : c.root->carConfig->layoutChances)
                 chance.chance = 0;
         }},
    };
    for (const Case& c : cases) {
        GameConfig broken = shipped;
        c.breakIt(broken);
        const auto problems = GameConfigValidator::Problems(broken);
        EXPECT_TRUE(Mentions(problems, c.expected))
            << c.expected << "; got: " << (problems.empty() ? "nothing" : problems.front());
    }
}

}  // namespace
}  // namespace runmat
