#include "messages/config/GameConfigValidator.h"

#include <cctype>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "messages/codec/EnumNames.h"

namespace runmat {

namespace {

class Checker {
  public:
    explicit Checker(const GameConfig& config) : config_(config) {}

    std::vector<std::string> Run() {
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
        problems_.push_back(
            fmt::format("{}: {}", where, fmt::format(what, std::forward<Args>(args)...)));
    }

    void CheckPresets() {
        if (config_.carPresets.empty()) Problem("carPresets", "no car presets");
        for (const auto& [key, preset] : config_.carPresets) {
            const std::string where = fmt::format("carPresets[\"{}\"]", key);
            if (!preset.id || *preset.id != key) Problem(where, "id differs from its map key");
            if (key.empty()) Problem(where, "empty id");
            if (!preset.templatePath || preset.templatePath->empty())
                Problem(where, "no templatePath");
            if (preset.cost < 0) Problem(where, "negative cost {}", preset.cost);
            if (preset.unlockLevel < 0)
                Problem(where, "negative unlockLevel {}", preset.unlockLevel);
            CheckUnit(where + ".stability", preset.stability);
            CheckUnit(where + ".control", preset.control);
            if (!(preset.grip > 0.0f)) Problem(where, "grip {} is not positive", preset.grip);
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
            if (team.carIds.empty() && team.rarities.empty())
                Problem(where, "no cars and no rarities");
        }
    }

    void CheckRoot(const RootConfig& root) {
        if (!root.carConfig) {
            Problem("root.carConfig", "missing");
        } else {
            CheckCarConfig(*root.carConfig);
        }
        CheckPositive("root.carsPerBetRace", root.carsPerBetRace);
        if (root.carsPerBetRace < 3)
            Problem("root.carsPerBetRace", "a bet race needs at least the 3 cars the player picks");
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

        if (root.initialCars.empty())
            Problem("root.initialCars", "a new save needs at least one car");
        CheckPresetIds("root.initialCars", root.initialCars);
        CheckRarities("root.baseRaceRarities", root.baseRaceRarities);
        CheckRarities("root.rareRaceRarities", root.rareRaceRarities);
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

    void CheckCarConfig(const CarConfig& car) {
        const std::pair<std::string_view, const std::optional<Range>*> ranges[] = {
            {"timeBetweenSpeedIncreases", &car.timeBetweenSpeedIncreases},
            {"timeToIncreaseSpeed", &car.timeToIncreaseSpeed},
            {"speedIncreaseRange", &car.speedIncreaseRange},
            {"randomCarStartYRotation", &car.randomCarStartYRotation},
            {"randomSteer", &car.randomSteer},
            {"startSpeed", &car.startSpeed},
        };
        for (const auto& [name, range] : ranges) {
            if (!range->has_value()) Problem(fmt::format("root.carConfig.{}", name), "missing");
        }
        if (car.layoutChances.empty()) return;
        long total = 0;
        for (std::size_t i = 0; i < car.layoutChances.size(); ++i) {
            const auto& chance = car.layoutChances[i];
            const std::string where = fmt::format("root.carConfig.layoutChances[{}]", i);
            if (chance.chance < 0) Problem(where, "negative chance");
            if (!EnumName(chance.carLayout)) Problem(where, "unknown carLayout");
            total += chance.chance;
        }
        if (total <= 0) Problem("root.carConfig.layoutChances", "the chances sum to zero");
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
        if (!root.defaultTrack || !names.contains(*root.defaultTrack)) {
            Problem("root.defaultTrack", "not one of the tracks");
        }
    }

    // Every computer slot that falls through to the rarity list must find an entry.
    void CheckSlots(std::string_view where, const std::vector<std::string>& rarities, int slots) {
        if (slots > 0 && rarities.size() < static_cast<std::size_t>(slots)) {
            Problem(where, "{} entries for {} computer cars", rarities.size(), slots);
        }
    }

    void CheckTournamentSlots(int slots, const RootConfig& root) {
        for (const auto& [key, team] : config_.tournamentTeams) {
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
        if (text.size() != 7 && text.size() != 9) return false;
        if (text[0] != '#') return false;
        for (char c : text.substr(1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    void CheckUnit(const std::string& where, float value) {
        if (!(value >= 0.0f && value <= 1.0f)) Problem(where, "{} is outside 0 to 1", value);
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

}  // namespace runmat
