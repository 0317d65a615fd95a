/*
 * Walks a GameConfig and gathers one line of text per broken rule instead of stopping at the
 * first, so a single run shows the author of a configuration the whole list. Problems builds a
 * fresh Checker per call, whose Run visits presets, then teams, then the root settings, with every
 * check appending to one shared list. Require turns a non-empty list into an exception whose text
 * comes from Describe. The configuration is only read, never corrected.
 */
#include "messages/config/GameConfigValidator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include <stdexcept>

#include "messages/codec/EnumNames.h"

namespace runmat {

namespace {

// Serves a single Run: problems_ is not cleared, so a second Run on the same object would report
// everything twice. It holds the configuration by reference, which must therefore outlive it.
class Checker {
  public:
    explicit Checker(const GameConfig& config) : config_(config) {}

    std::vector<std::string> Run() {
        // Presets and teams do not need the root, so they are checked first and still get reported
        // when the root is missing. The root checks dereference config_.root and must stay behind
        // the test below.
        CheckPresets();
        CheckTeams();
        if (!config_.root) {
            Problem("root", "missing");
            return problems_;
        }
        CheckRoot(*config_.root);
        return problems_;
    }

  private:
    template <class... Args>
    void Problem(std::string_view where, fmt::format_string<Args...> what, Args&&... args) {
        // The message is formatted by itself and then passed as an argument together with `where`.
        // Keys from the configuration that contain braces are thus copied as text and not read as
        // format placeholders.
        problems_.push_back(
            fmt::format("{}: {}", where, fmt::format(what, std::forward<Args>(args)...)));
    }

    void CheckPresets() {
        if (config_.carPresets.empty()) Problem("carPresets", "no car presets");
        // The checks on a preset are independent, so one preset can add several lines.
        for (const auto& [key, preset] : config_.carPresets) {
            const std::string where = fmt::format("carPresets[\"{}\"]", key);
            // The absent id is tested first because dereferencing an empty optional is undefined.
            if (!preset.id || *preset.id != key) Problem(where, "id differs from its map key");
            if (key.empty()) Problem(where, "empty id");
            if (!preset.templatePath || preset.templatePath->empty())
                Problem(where, "no templatePath");
            if (preset.cost < 0) Problem(where, "negative cost {}", preset.cost);
            if (preset.unlockLevel < 0)
                Problem(where, "negative unlockLevel {}", preset.unlockLevel);
            CheckUnit(where + ".stability", preset.stability);
            CheckUnit(where + ".control", preset.control);
            // The negated comparison also catches NaN, for which `> 0` is false; isfinite is still
            // needed to catch infinity. Unlike stability and control, grip has no upper limit of
            // 1.
            if (!(preset.grip > 0.0f) || !std::isfinite(preset.grip))
                Problem(where, "grip {} is not a positive finite number", preset.grip);
            // An enum with an int32 base can hold a number that has no enumerator, such as 7. The
            // cast to int in the message is needed because fmt does not format a scoped enum by
            // itself.
            if (!EnumName(preset.rarity)) {
                Problem(where, "rarity {} is not a Rarity", static_cast<int>(preset.rarity));
            }
        }
    }

    void CheckTeams() {
        for (const auto& [key, team] : config_.tournamentTeams) {
            const std::string where = fmt::format("tournamentTeams[\"{}\"]", key);
            if (key.empty()) Problem(where, "empty TeamName");
            CheckPresetIds(where + ".carIds", team.carIds);
            CheckRarities(where + ".rarities", team.rarities);
            // Either list alone is enough here; whether it is long enough for a race is decided in
            // CheckTournamentSlots, which needs the root.
            if (team.carIds.empty() && team.rarities.empty())
                Problem(where, "no cars and no rarities");
        }
    }

    void CheckRoot(const RootConfig& root) {
        // A missing carConfig does not end the root checks; the settings after it are still
        // examined.
        if (!root.carConfig) {
            Problem("root.carConfig", "missing");
        } else {
            CheckCarConfig(*root.carConfig);
        }
        CheckPositive("root.carsPerBetRace", root.carsPerBetRace);
        // A value of 0 gets both this line and the one from CheckPositive, while 2 gets only this
        // one.
        if (root.carsPerBetRace < 3)
            Problem("root.carsPerBetRace", "a bet race needs at least the 3 cars the player picks");
        // With 8 presets, 8 passes and 9 is reported. A negative count becomes a huge size_t in
        // the cast and is reported here as well.
        if (static_cast<std::size_t>(root.carsPerBetRace) > config_.carPresets.size()) {
            Problem("root.carsPerBetRace", "{} is more than the {} presets", root.carsPerBetRace,
                    config_.carPresets.size());
        }
        CheckPositive("root.carsPerTeamMainRace", root.carsPerTeamMainRace);
        CheckPositive("root.carsPerTournamentRace", root.carsPerTournamentRace);
        CheckPositive("root.xpPerLevel", root.xpPerLevel);
        CheckPositive("root.bonusRoundNum", root.bonusRoundNum);
        CheckPositive("root.dailyCoinDelayH", root.dailyCoinDelayH);
        CheckPositive("root.cooldownVideoForCoinsH", root.cooldownVideoForCoinsH);
        CheckPositive("root.maxCooldownsVideoForCoins", root.maxCooldownsVideoForCoins);
        CheckNotNegative("root.timeBetweenHitSounds", root.timeBetweenHitSounds);

        // CheckPresetIds accepts an empty list, so emptiness has to be tested separately.
        if (root.initialCars.empty())
            Problem("root.initialCars", "a new save needs at least one car");
        CheckPresetIds("root.initialCars", root.initialCars);
        CheckRarities("root.baseRaceRarities", root.baseRaceRarities);
        CheckRarities("root.rareRaceRarities", root.rareRaceRarities);
        // Both lists are measured against the same race size, so each must be long enough by
        // itself.
        CheckSlots("root.baseRaceRarities", root.baseRaceRarities, root.carsPerTeamMainRace);
        CheckSlots("root.rareRaceRarities", root.rareRaceRarities, root.carsPerTeamMainRace);
        CheckTournamentSlots(root.carsPerTournamentRace, root);
        CheckTracks(root);
        if (root.computerTeamNames.empty()) Problem("root.computerTeamNames", "empty");
        if (root.chatMessages.empty()) Problem("root.chatMessages", "empty");
        if (root.betAmounts.empty()) Problem("root.betAmounts", "empty");
        for (std::size_t i = 0; i < root.betAmounts.size(); ++i) {
            if (root.betAmounts[i] <= 0)
                Problem(fmt::format("root.betAmounts[{}]", i), "not positive");
        }
        CheckColours(root.rarityColours);
    }

    // What a Range may hold: a drawn range is a uniform draw and must run from min up to max;
    // an interpolated one (by a preset's stability or control) may fall as well as rise.
    struct RangeRule {
        std::string_view name;
        // Points at the optional inside the CarConfig being checked, so the table can also carry
        // an absent range and CheckRange can report it as missing.
        const std::optional<Range>* range;
        // True makes min greater than max a problem.
        bool drawn;
        float lowest;
        float highest;
        // False makes the lower limit exclusive: with lowest 0, an end of exactly 0 is refused.
        bool lowestIncluded;
    };

    void CheckCarConfig(const CarConfig& car) {
        // The largest finite float stands for "no limit". CheckRangeEnd compares against the same
        // value to choose its wording, so the two must stay in step.
        constexpr float kAny = std::numeric_limits<float>::max();
        const RangeRule rules[] = {
            {"timeBetweenSpeedIncreases", &car.timeBetweenSpeedIncreases, true, 0, kAny, true},
            // A duration of 0 or less skips the raise.
            {"timeToIncreaseSpeed", &car.timeToIncreaseSpeed, true, 0, kAny, false},
            {"speedIncreaseRange", &car.speedIncreaseRange, true, 0, kAny, true},
            {"randomCarStartYRotation", &car.randomCarStartYRotation, true, -kAny, kAny, true},
            {"randomSteer", &car.randomSteer, false, 0, 1, true},
            {"startSpeed", &car.startSpeed, false, 0, kAny, true},
        };
        // A new Range in CarConfig is checked only once it has a row in this table.
        for (const RangeRule& rule : rules)
            CheckRange(rule);
        CheckFinite("root.carConfig.tempSpeedboostForce", car.tempSpeedboostForce);
        CheckNotNegative("root.carConfig.tempSpeedboostDuration", car.tempSpeedboostDuration);
        CheckNotNegative("root.carConfig.speedIncreaseDelay", car.speedIncreaseDelay);
        CheckLayoutChances(car.layoutChances);
    }

    void CheckRange(const RangeRule& rule) {
        const std::string where = fmt::format("root.carConfig.{}", rule.name);
        if (!rule.range->has_value()) {
            Problem(where, "missing");
            return;
        }
        const Range& range = **rule.range;
        // Both ends are evaluated before they are combined, so a bad min does not hide a bad max.
        const bool minValid = CheckRangeEnd(where + ".min", range.min, rule);
        const bool maxValid = CheckRangeEnd(where + ".max", range.max, rule);
        // The order is compared only when both ends passed, which avoids a follow-on message. A
        // drawn range of 5 to 3 is reported; randomSteer from 1 to 0 is not, since it is
        // interpolated.
        if (minValid && maxValid && rule.drawn && range.min > range.max)
            Problem(where, "min {} is greater than max {}", range.min, range.max);
    }

    bool CheckRangeEnd(const std::string& where, float value, const RangeRule& rule) {
        // Tested first because NaN fails every comparison below and would get a misleading
        // message.
        if (!std::isfinite(value)) {
            Problem(where, "{} is not a finite number", value);
            return false;
        }
        const bool aboveLowest = rule.lowestIncluded ? value >= rule.lowest : value > rule.lowest;
        if (aboveLowest && value <= rule.highest) return true;
        // With a real upper limit the message names both ends: randomSteer at 1.5 gives "1.5 is
        // outside 0 to 1". Without one, a finite value can only have failed at the low end, so
        // startSpeed at -1 gives "-1 is less than 0".
        if (rule.highest < std::numeric_limits<float>::max()) {
            Problem(where, "{} is outside {} to {}", value, rule.lowest, rule.highest);
        } else if (rule.lowestIncluded) {
            Problem(where, "{} is less than {}", value, rule.lowest);
        } else {
            Problem(where, "{} is not more than {}", value, rule.lowest);
        }
        return false;
    }

    void CheckLayoutChances(const std::vector<CarLayoutChance>& chances) {
        // Having no layout chances at all is allowed; the sum rules apply only once there is an
        // entry.
        if (chances.empty()) return;
        // Summed in 64 bits so that the total can pass the int32 limit without overflowing: two
        // chances of 2147483647 give 4294967294, which is then reported.
        std::int64_t total = 0;
        for (std::size_t i = 0; i < chances.size(); ++i) {
            const auto& chance = chances[i];
            const std::string where = fmt::format("root.carConfig.layoutChances[{}]", i);
            if (chance.chance < 0) Problem(where, "negative chance");
            if (!EnumName(chance.carLayout)) Problem(where, "unknown carLayout");
            // A negative chance counts as 0, so it cannot cancel out another entry. Chances of -5
            // and 3 sum to 3, and only the negative one is reported.
            total += std::max(chance.chance, 0);
        }
        const std::string where = "root.carConfig.layoutChances";
        if (total <= 0) Problem(where, "the chances sum to zero");
        // The weighted draw sums the chances in an int32.
        if (total > std::numeric_limits<std::int32_t>::max()) {
            Problem(where, "the chances sum to {}, more than {}", total,
                    std::numeric_limits<std::int32_t>::max());
        }
    }

    void CheckTracks(const RootConfig& root) {
        std::set<std::string> names;
        for (std::size_t i = 0; i < root.tracks.size(); ++i) {
            const auto& track = root.tracks[i];
            const std::string where = fmt::format("root.tracks[{}]", i);
            if (!track.name || track.name->empty()) {
                Problem(where, "no name");
            } else if (!names.insert(*track.name).second) {
                Problem(where, "second track named \"{}\"", *track.name);
            }
            if (!track.path || track.path->empty()) Problem(where, "no path");
            if (track.cost < 0) Problem(where, "negative cost");
        }
        // Unnamed tracks never enter `names`, so an empty defaultTrack cannot match one, and an
        // empty track list always ends here.
        if (!root.defaultTrack || !names.contains(*root.defaultTrack)) {
            Problem("root.defaultTrack", "not one of the tracks");
        }
    }

    // Every computer slot that falls through to the rarity list must find an entry.
    void CheckSlots(std::string_view where, const std::vector<std::string>& rarities, int slots) {
        // A count of 0 or less is skipped: CheckPositive has already reported it, and a negative
        // one would turn into a huge size_t.
        if (slots > 0 && rarities.size() < static_cast<std::size_t>(slots)) {
            Problem(where, "{} entries for {} computer cars", rarities.size(), slots);
        }
    }

    void CheckTournamentSlots(int slots, const RootConfig& root) {
        for (const auto& [key, team] : config_.tournamentTeams) {
            // A team passes when its longer list, or the shorter of the two root rarity lists,
            // reaches the slot count. For 5 slots, 3 carIds, 4 rarities and root lists of 6 and 4
            // entries give max(4, 4) = 4, reported as "covers 4 of 5 cars"; with root lists of 6
            // and 5 the team passes.
            const std::size_t covered = std::max(team.carIds.size(), team.rarities.size());
            const std::size_t fallback =
                std::min(root.baseRaceRarities.size(), root.rareRaceRarities.size());
            if (slots > 0 && std::max(covered, fallback) < static_cast<std::size_t>(slots)) {
                Problem(fmt::format("tournamentTeams[\"{}\"]", key), "covers {} of {} cars",
                        covered, slots);
            }
        }
    }

    void CheckPresetIds(const std::string& where, const std::vector<std::string>& ids) {
        // Repeated ids are accepted; only ids without a preset are reported.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!config_.carPresets.Contains(ids[i])) {
                Problem(fmt::format("{}[{}]", where, i), "no car preset \"{}\"", ids[i]);
            }
        }
    }

    void CheckRarities(const std::string& where, const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!ParseEnum<Rarity>(names[i])) {
                Problem(fmt::format("{}[{}]", where, i), "\"{}\" is not Common, Uncommon or Rare",
                        names[i]);
            }
        }
    }

    void CheckColours(const std::vector<std::string>& colours) {
        // At least one colour per Rarity name is required, currently 3. Extra colours are allowed
        // but must still be well formed.
        if (colours.size() < EnumNames<Rarity>::kValues.size()) {
            Problem("root.rarityColours", "{} colours for {} rarities", colours.size(),
                    EnumNames<Rarity>::kValues.size());
        }
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (!IsHtmlColour(colours[i])) {
                Problem(fmt::format("root.rarityColours[{}]", i),
                        "\"{}\" is not #RRGGBB or #RRGGBBAA", colours[i]);
            }
        }
    }

    static bool IsHtmlColour(std::string_view text) {
        // '#' plus 6 or 8 digits. Testing the length first also makes the access to text[0] valid
        // for an empty string.
        if (text.size() != 7 && text.size() != 9) return false;
        if (text[0] != '#') return false;
        for (char c : text.substr(1)) {
            // isxdigit is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes, hence the cast.
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    void CheckUnit(const std::string& where, float value) {
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is
        // reported too.
        if (!(value >= 0.0f && value <= 1.0f)) Problem(where, "{} is outside 0 to 1", value);
    }

    void CheckFinite(std::string_view where, float value) {
        if (!std::isfinite(value)) Problem(where, "{} is not a finite number", value);
    }

    void CheckNotNegative(std::string_view where, float value) {
        // NaN and infinity both fail `value < 0`, so without this test they would pass as valid.
        if (!std::isfinite(value)) {
            Problem(where, "{} is not a finite number", value);
        } else if (value < 0.0f) {
            Problem(where, "{} is negative", value);
        }
    }

    void CheckPositive(std::string_view where, int value) {
        if (value <= 0) Problem(where, "{} is not positive", value);
    }

    const GameConfig& config_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> GameConfigValidator::Problems(const GameConfig& config) {
    return Checker(config).Run();
}

std::string GameConfigValidator::Describe(const std::vector<std::string>& problems) {
    // The format string indents the first problem and the join separator indents the others, so
    // the two must use the same spacing.
    return fmt::format("{} problem(s):\n  {}", problems.size(), fmt::join(problems, "\n  "));
}

void GameConfigValidator::Require(const GameConfig& config, std::string_view source) {
    const auto problems = Problems(config);
    if (!problems.empty())
        throw std::invalid_argument(fmt::format("{}: {}", source, Describe(problems)));
}

}  // namespace runmat
