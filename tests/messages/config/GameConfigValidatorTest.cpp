/*
 * Runs the configuration validator on the configuration that ships with the game, first as it is
 * and then with deliberate damage. Problems returns a list of texts, each naming the path of a
 * field and what is wrong with it, while Require throws one exception that gathers them. Another
 * test checks the shipped content itself against minimum amounts and works out how soon a new
 * player can buy a second car. Because the cases change shipped data, editing that data can alter
 * what they expect.
 */
#include "messages/config/GameConfigValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "messages/ShippedConfig.h"
#include "messages/codec/EnumNames.h"

namespace runmat {
namespace {

Range MakeRange(float min, float max) {
    Range range;
    range.min = min;
    range.max = max;
    return range;
}

// Looks for the text anywhere inside a problem, so a case may give only the part of a message that
// matters to it.
bool Mentions(const std::vector<std::string>& problems, std::string_view text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(GameConfigValidator, FindsNoProblemInTheShippedConfig) {
    const GameConfig config = test::LoadShippedConfig();
    const auto problems = GameConfigValidator::Problems(config);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The steer and start speed ranges may run from a high min to a low max, while speedIncreaseRange
// may not. The changes add up on one configuration, and the final comparison of the whole list
// shows that the first two still raise nothing.
TEST(GameConfigValidator, InterpolatedRangesMayFallButDrawnOnesMustRise) {
    GameConfig config = test::LoadShippedConfig();
    CarConfig& car = *config.root->carConfig;
    *car.randomSteer = MakeRange(0.6f, 0.15f);
    *car.startSpeed = MakeRange(130, 50);
    EXPECT_TRUE(GameConfigValidator::Problems(config).empty());
    *car.speedIncreaseRange = MakeRange(0.25f, 0.02f);
    EXPECT_EQ(GameConfigValidator::Problems(config),
              std::vector<std::string>{
                  "root.carConfig.speedIncreaseRange: min 0.25 is greater than max 0.02"});
}

TEST(GameConfigValidator, RequireThrowsWithEveryProblemForStartUp) {
    GameConfig config = test::LoadShippedConfig();
    EXPECT_NO_THROW(GameConfigValidator::Require(config));
    // Two unrelated faults, to show that checking goes on after the first one and that the count
    // in the heading matches.
    config.root->bonusRoundNum = 0;
    config.root->timeBetweenHitSounds = -1;
    try {
        GameConfigValidator::Require(config, "resource \"config\"");
        ADD_FAILURE() << "a broken configuration passed";
    } catch (const std::invalid_argument& e) {
        // The full text is compared: the given source name, the count, then one indented line for
        // each problem.
        EXPECT_STREQ(e.what(),
                     "resource \"config\": 2 problem(s):\n"
                     "  root.bonusRoundNum: 0 is not positive\n"
                     "  root.timeBetweenHitSounds: -1 is negative");
    }
}

TEST(GameConfigValidator, ShipsEnoughContentForAGoodFirstHour) {
    const GameConfig config = test::LoadShippedConfig();
    const RootConfig& root = *config.root;

    EXPECT_GE(config.carPresets.size(), 16u);
    std::map<Rarity, int> perRarity;
    // Equal triples collapse into one element, so the set is as large as the preset map only if no
    // two cars share grip, control and stability.
    std::set<std::tuple<float, float, float>> stats;
    int videoCars = 0;
    for (const auto& [id, preset] : config.carPresets) {
        // Indexing creates a counter at zero on first use, so the size of the map tells how many
        // rarities occur.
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
        // Counts only cars that a new player could really buy with coins: not already owned, not
        // tied to a video and not locked behind a level.
        if (!initial && !preset.buyWithVideoAd && preset.unlockLevel == 0)
            cheapest = std::min(cheapest, preset.cost);
    }
    const int start = 100 + root.dailyCoinAmount;
    // Adding the reward less one before dividing rounds up to whole races. With a cheapest price
    // of 500, a start of 150 and a reward of 100, for instance, it is (350 + 99) / 100 = 4. The
    // reward must be above zero for the division to work.
    const int racesNeeded = (cheapest - start + root.raceLoseReward - 1) / root.raceLoseReward;
    EXPECT_LE(racesNeeded, 6) << "losing every race, a second car costs " << racesNeeded
                              << " races";
    // Zero or less would mean that the second car is affordable before the first race.
    EXPECT_GE(racesNeeded, 1);
}

TEST(GameConfigValidator, ReportsEachKindOfProblem) {
    const GameConfig shipped = test::LoadShippedConfig();
    struct Case {
        const char* expected;
        // Applies one fault to a copy of the shipped configuration. It may index and dereference
        // without checking, so the shipped data must contain what it touches, such as a first
        // initial car and a second base rarity.
        std::function<void(GameConfig&)> breakIt;
    };
    // Each entry pairs a piece of the expected message with the change that provokes it. Some
    // expected texts contain figures from the shipped data, such as the 4 computer cars. Start
    // speeds of -50 to -130 appear twice because both ends must be reported. The fault may raise
    // other problems too, since only the expected text is looked for.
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
             // Single chances of zero are not the point here; with a sum of zero there is nothing
             // to draw a layout from.
             for (auto& chance : c.root->carConfig->layoutChances)
                 chance.chance = 0;
         }},
        {"root.carConfig.speedIncreaseRange.max: nan is not a finite number",
         [](GameConfig& c) {
             // Comparisons with NaN are false, so a test for min greater than max would let it
             // through. It takes a check of its own.
             c.root->carConfig->speedIncreaseRange->max = std::numeric_limits<float>::quiet_NaN();
         }},
        {"root.carConfig.randomCarStartYRotation.min: -inf is not a finite number",
         [](GameConfig& c) {
             // Minus infinity lies below any finite max, so the order of the range looks right and
             // only a finiteness check can catch it.
             c.root->carConfig->randomCarStartYRotation->min =
                 -std::numeric_limits<float>::infinity();
         }},
        {"root.carConfig.tempSpeedboostForce: inf is not a finite number",
         [](GameConfig& c) {
             // Positive infinity is not negative either, so a check of the sign alone would accept
             // it.
             c.root->carConfig->tempSpeedboostForce = std::numeric_limits<float>::infinity();
         }},
        {"root.carConfig.speedIncreaseDelay: nan is not a finite number",
         [](GameConfig& c) {
             c.root->carConfig->speedIncreaseDelay = std::numeric_limits<float>::quiet_NaN();
         }},
        {"root.timeBetweenHitSounds: nan is not a finite number",
         [](GameConfig& c) {
             c.root->timeBetweenHitSounds = std::numeric_limits<float>::quiet_NaN();
         }},
        {"grip inf is not a positive finite number",
         [](GameConfig& c) {
             // Infinity is above zero, so asking only for a positive grip would not be enough.
             c.carPresets.begin()->value.grip = std::numeric_limits<float>::infinity();
         }},
        {"root.carConfig.timeBetweenSpeedIncreases: min 9 is greater than max 2",
         [](GameConfig& c) { *c.root->carConfig->timeBetweenSpeedIncreases = MakeRange(9, 2); }},
        {"root.carConfig.timeToIncreaseSpeed.min: 0 is not more than 0",
         [](GameConfig& c) { *c.root->carConfig->timeToIncreaseSpeed = MakeRange(0, 1); }},
        {"root.timeBetweenHitSounds: -0.5 is negative",
         [](GameConfig& c) { c.root->timeBetweenHitSounds = -0.5f; }},
        {"root.carConfig.tempSpeedboostDuration: -1 is negative",
         [](GameConfig& c) { c.root->carConfig->tempSpeedboostDuration = -1; }},
        {"root.carConfig.startSpeed.min: -50 is less than 0",
         [](GameConfig& c) { *c.root->carConfig->startSpeed = MakeRange(-50, -130); }},
        {"root.carConfig.startSpeed.max: -130 is less than 0",
         [](GameConfig& c) { *c.root->carConfig->startSpeed = MakeRange(-50, -130); }},
        {"root.carConfig.randomSteer.max: 1.5 is outside 0 to 1",
         [](GameConfig& c) { c.root->carConfig->randomSteer->max = 1.5f; }},
        {"root.carConfig.layoutChances: the chances sum to 6442450941, more than 2147483647",
         [](GameConfig& c) {
             // The expected sum is 3 x 2147483647 = 6442450941, which ties this case to three
             // shipped layouts. It also shows that the validator adds in a type wider than 32
             // bits.
             for (auto& chance : c.root->carConfig->layoutChances)
                 chance.chance = std::numeric_limits<std::int32_t>::max();
         }},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that no fault carries over into the next.
        GameConfig broken = shipped;
        c.breakIt(broken);
        const auto problems = GameConfigValidator::Problems(broken);
        EXPECT_TRUE(Mentions(problems, c.expected))
            << c.expected << "; got: " << (problems.empty() ? "nothing" : problems.front());
    }
}

}  // namespace
}  // namespace runmat
