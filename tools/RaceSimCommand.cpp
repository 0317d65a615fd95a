// runmat-tool race-sim --races N --seed S [--cars C] [--config FILE]
//
// Runs N seeded headless races (RaceSim) of C cars and prints one line per race (winner,
// length, who fell when), a pose-hash line for replay checks, and last one line of JSON:
//   {"races":N,"decided_by_rule":F,"median_race_s":F,"escaped":N,"jostle":F,"realtime_factor":F}
// decided_by_rule: share of races ended by the last-car rule rather than the belt's timer;
// median_race_s: median race length in game seconds; escaped: bodies that became non-finite
// or left the sane box; jostle: share of races in which a car moved sideways by more than its
// own width; realtime_factor: simulated seconds over wall seconds for the whole run.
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
    if (o.cars > sim.MaxCars())
        throw ToolError(fmt::format("--cars must be at most {}: the spawn grid holds {} cars",
                                    sim.MaxCars(), sim.MaxCars()));
    std::vector<double> lengths;
    int byRule = 0, jostled = 0, escaped = 0;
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
        hash = (hash ^ r.poseHash) * 1099511628211ull;
        context.out << fmt::format("race {}: winner {} ({}) after {:.1f}s by {}; fell: {}{}\n",
                                   i + 1, r.winner.empty() ? "none" : r.winner, r.winnerTeam,
                                   r.length, r.decidedByRule ? "last car" : "timer", Falls(r),
                                   r.escaped ? fmt::format("; escaped: {}", r.escaped) : "");
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(lengths.begin(), lengths.end());
    const std::size_t n = lengths.size();
    const double median = n % 2 ? lengths[n / 2] : 0.5 * (lengths[n / 2 - 1] + lengths[n / 2]);
    context.out << fmt::format("pose hash {:016x}\n", hash);
    context.out << fmt::format(
        "{{\"races\":{},\"decided_by_rule\":{:.3f},\"median_race_s\":{:.2f},\"escaped\":{},"
        "\"jostle\":{:.3f},"
        "\"realtime_factor\":{:.1f}}}\n",
        o.races, static_cast<double>(byRule) / o.races, median, escaped,
        static_cast<double>(jostled) / o.races, wall > 0.0 ? simulated / wall : 0.0);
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
    cmd->callback([options, &context] { Run(*options, context); });
}

}  // namespace runmat::tool
