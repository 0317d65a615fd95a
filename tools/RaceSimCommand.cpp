// runmat-tool race-sim --races N --seed S [--cars C] [--config FILE] [--first-race]
//
// Runs N seeded headless races (RaceSim) of C cars and prints one line per race (winner,
// length, who fell when), a pose-hash line for replay checks, and last one line of JSON:
//   {"races":N,"decided_by_rule":F,"median_race_s":F,"escaped":N,"jostle":F,"realtime_factor":F,
//    "player_won":F,"decided_20_40":F,"first_fall_s":F,"first_fall_share":F,"fall_spread":F,
//    "fall_gap":F,"screen_fill":F}
// decided_by_rule: share of races ended by the last-car rule rather than the belt's timer;
// median_race_s: median race length in game seconds; escaped: bodies that became non-finite
// or, still racing, left the sane box; jostle: share of races in which a car moved sideways by more
// than its own width; realtime_factor: simulated seconds over wall seconds for the whole run;
// player_won: share of team races won by the player's team; decided_20_40: share of races that
// lasted 20 to 40 s; first_fall_s: median time of a race's first fall; first_fall_share: median
// of that time over the race's length; fall_spread: median of the interquartile range of a
// race's fall times over its length; fall_gap: median of a race's median gap between falls over
// its length; screen_fill: median of a race's median share of the screen (the larger of height
// and width) covered by the box around the racing cars, from the race camera's projection.
// --first-race races as a new player's first race, with the player's first-race favour.
#include "RaceSimCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "MessageText.h"
#include "ToolContext.h"
#include "ToolFiles.h"
#include "app/RaceSim.h"
#include "engine/core/Resources.h"
#include "messages/codec/MessageReader.h"
#include "messages/config/GameConfigValidator.h"

namespace runmat::tool {

namespace {

struct Options {
    int races = 100;
    std::uint32_t seed = 1;
    int cars = 0;
    std::string mode = "team";
    std::string config;
    bool firstRace = false;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Linear interpolation between the closest ranks of sorted values.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0.0;
    const double at = q * static_cast<double>(sorted.size() - 1);
    const std::size_t i = static_cast<std::size_t>(at);
    const std::size_t j = std::min(i + 1, sorted.size() - 1);
    return sorted[i] + (sorted[j] - sorted[i]) * (at - static_cast<double>(i));
}

// Per-race pacing figures, each as a share of the race's length.
struct Pacing {
    std::vector<double> firstFall, firstShare, spread, gap;

    void Add(const RaceResult& r) {
        if (r.falls.empty() || r.length <= 0.0) return;
        std::vector<double> times;
        for (const RaceFall& f : r.falls)
            times.push_back(f.time);
        std::sort(times.begin(), times.end());
        firstFall.push_back(times.front());
        firstShare.push_back(times.front() / r.length);
        spread.push_back((Quantile(times, 0.75) - Quantile(times, 0.25)) / r.length);
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times.size(); ++i)
            gaps.push_back(times[i] - times[i - 1]);
        if (!gaps.empty()) gap.push_back(Median(gaps) / r.length);
    }
};

bool LooksLikeJson(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) {
        if (b == ' ' || b == '\t' || b == '\n' || b == '\r') continue;
        return b == '{';
    }
    return false;
}

// The built resource or, as config build takes it, the JSON tuning; either
// must pass the checks the game makes at start-up.
GameConfig LoadConfig(const std::string& path, ToolContext& context) {
    std::vector<std::uint8_t> bytes;
    if (path.empty()) {
        auto resource = eng::Resources().LoadBytes("config");
        if (!resource)
            throw ToolError("no \"config\" resource in the asset folder; pass --config FILE");
        bytes = std::move(*resource);
    } else {
        bytes = ToolFiles::ReadBytes(path);
    }
    GameConfig config;
    const std::string source = path.empty() ? "the \"config\" resource" : path;
    if (LooksLikeJson(bytes)) {
        const auto& entry = MessageText::Find(context.registry, GameConfig::kTypeName);
        const std::string text(bytes.begin(), bytes.end());
        config.MergeFrom(MessageText::FromJsonText(entry, text, source).get());
    } else {
        MessageReader::MergeFrom(config, std::span<const std::uint8_t>(bytes));
    }
    const std::vector<std::string> problems = GameConfigValidator::Problems(config);
    if (!problems.empty()) throw ToolError(source + ": " + GameConfigValidator::Describe(problems));
    return config;
}

std::string Falls(const RaceResult& r) {
    std::string out;
    for (const RaceFall& f : r.falls)
        out += fmt::format("{}{} {:.1f}s", out.empty() ? "" : ", ", f.car, f.time);
    return out.empty() ? "none" : out;
}

void Run(const Options& o, ToolContext& context) {
    if (o.races < 1) throw ToolError("--races must be at least 1");
    if (o.cars != 0 && o.cars < 2) throw ToolError("--cars must be at least 2");
    const GameConfig config = LoadConfig(o.config, context);
    const RaceMode mode = o.mode == "bet"    ? RaceMode::Bet
                          : o.mode == "misc" ? RaceMode::Misc
                                             : RaceMode::Team;
    RaceSim sim(config, mode);
    sim.SetFirstRace(o.firstRace);
    if (o.cars > sim.MaxCars())
        throw ToolError(fmt::format("--cars must be at most {}: the spawn grid holds {} cars",
                                    sim.MaxCars(), sim.MaxCars()));
    std::vector<double> lengths;
    std::vector<double> fills;
    Pacing pacing;
    int byRule = 0, jostled = 0, escaped = 0, playerWon = 0, inWindow = 0;
    double simulated = 0.0;
    std::uint64_t hash = 1469598103934665603ull;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.races; ++i) {
        const std::uint32_t seed = o.seed * 1000003u + static_cast<std::uint32_t>(i);
        const RaceResult r = sim.Run(seed, o.cars);
        lengths.push_back(r.length);
        byRule += r.decidedByRule;
        jostled += r.jostle;
        escaped += r.escaped;
        simulated += r.simulated;
        playerWon += mode == RaceMode::Team && r.winnerTeam == "Player";
        inWindow += r.length >= 20.0 && r.length <= 40.0;
        fills.push_back(r.screenFill);
        pacing.Add(r);
        hash = (hash ^ r.poseHash) * 1099511628211ull;
        context.out << fmt::format("race {}: winner {} ({}) after {:.1f}s by {}; fell: {}{}\n",
                                   i + 1, r.winner.empty() ? "none" : r.winner, r.winnerTeam,
                                   r.length, r.decidedByRule ? "last car" : "timer", Falls(r),
                                   r.escaped ? fmt::format("; escaped: {}", r.escaped) : "");
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double median = Median(lengths);
    const double races = o.races;
    context.out << fmt::format("pose hash {:016x}\n", hash);
    context.out << fmt::format(
        "{{\"races\":{},\"decided_by_rule\":{:.3f},\"median_race_s\":{:.2f},\"escaped\":{},"
        "\"jostle\":{:.3f},"
        "\"realtime_factor\":{:.1f},\"player_won\":{:.3f},\"decided_20_40\":{:.3f},"
        "\"first_fall_s\":{:.2f},\"first_fall_share\":{:.3f},\"fall_spread\":{:.3f},"
        "\"fall_gap\":{:.3f},\"screen_fill\":{:.3f}}}\n",
        o.races, byRule / races, median, escaped, jostled / races,
        wall > 0.0 ? simulated / wall : 0.0, playerWon / races, inWindow / races,
        Median(pacing.firstFall), Median(pacing.firstShare), Median(pacing.spread),
        Median(pacing.gap), Median(fills));
}

}  // namespace

void RaceSimCommand::Add(CLI::App& app, ToolContext& context) {
    auto options = std::make_shared<Options>();
    CLI::App* cmd =
        app.add_subcommand("race-sim", "Run seeded headless races and print their figures");
    cmd->add_option("--races", options->races, "number of races")->required();
    cmd->add_option("--seed", options->seed, "seed of the first race")->required();
    cmd->add_option("--cars", options->cars,
                    "cars per race (team races: half per team; default: as configured)");
    cmd->add_option("--mode", options->mode, "team, bet or misc races (default team)")
        ->check(CLI::IsMember({"team", "bet", "misc"}));
    cmd->add_option("--config", options->config,
                    "config resource file or JSON tuning (default: the asset folder's resource)");
    cmd->add_flag("--first-race", options->firstRace,
                  "race as a new player's first race (the player's cars get the favour)");
    cmd->callback([options, &context] { Run(*options, context); });
}

}  // namespace runmat::tool
