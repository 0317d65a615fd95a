// Parse and serialise speed of our codec against classes generated for an equivalent schema,
// on a GameConfig of 200 presets and a full PlayerSave. The two encodings have the same
// length; compare each Ours/Generated pair (the ratio Generated time / Ours time should be
// at least 1).
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "BenchMessages.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"

namespace runmat::bench {
namespace {

// Large enough that the car teams of the configuration, which use ids up to car_019, all have
// their presets.
constexpr int kPresets = 200;

// Compares lengths only, so it catches a field left out of one side but not two different values
// that encode equally long. Throwing stops the comparison before any time is taken on unequal
// messages.
template <class Ours, class Generated>
void CheckSameSize(const Ours& ours, const Generated& generated) {
    if (MessageWriter::ToBytes(ours).size() != generated.ByteSizeLong()) {
        throw std::logic_error("the benchmark messages differ in encoded size");
    }
}

template <class M>
void ParseOurs(benchmark::State& state, const M& msg) {
    // Encoded once, before the loop, so the timing covers parsing alone.
    const Bytes bytes = MessageWriter::ToBytes(msg);
    for (auto _ : state) {
        // A new message for each pass: merging into the previous one would add to what it already
        // holds. Its construction and destruction are timed here and in the generated counterpart
        // alike.
        M parsed;
        MessageReader::MergeFrom(parsed, std::span<const std::uint8_t>(bytes));
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

template <class G>
void ParseGenerated(benchmark::State& state, const G& msg) {
    const std::string bytes = msg.SerializeAsString();
    for (auto _ : state) {
        G parsed;
        // A failure marks the run as an error, so that its time is not reported as a result.
        if (!parsed.ParseFromString(bytes)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The output buffer is created and freed in each pass, so its allocation is part of the figure, as
// it is for the generated classes.
template <class M>
void SerialiseOurs(benchmark::State& state, const M& msg) {
    for (auto _ : state) {
        Bytes bytes = MessageWriter::ToBytes(msg);
        benchmark::DoNotOptimize(bytes);
    }
}

template <class G>
void SerialiseGenerated(benchmark::State& state, const G& msg) {
    for (auto _ : state) {
        std::string bytes = msg.SerializeAsString();
        benchmark::DoNotOptimize(bytes);
    }
}

// Built on the first call and kept until exit. The benchmarks call it to form an argument, before
// the timed loop starts.
const GameConfig& Config() {
    static const GameConfig config = BenchMessages::Config(kPresets);
    return config;
}
const runmat_bench::GameConfig& GeneratedConfig() {
    // The check runs inside the initialiser, so a reference is handed out only after the sizes
    // have matched. If it throws, the static stays uninitialised and a later call tries again.
    static const runmat_bench::GameConfig config = [] {
        auto generated = BenchMessages::ToGenerated(Config());
        CheckSameSize(Config(), generated);
        return generated;
    }();
    return config;
}
const PlayerSave& Save() {
    static const PlayerSave save = BenchMessages::Save();
    return save;
}
// Follows the same path as the configuration: convert once, compare, then keep.
const runmat_bench::PlayerSave& GeneratedSave() {
    static const runmat_bench::PlayerSave save = [] {
        auto generated = BenchMessages::ToGenerated(Save());
        CheckSameSize(Save(), generated);
        return generated;
    }();
    return save;
}

void BM_ParseGameConfig_Ours(benchmark::State& state) {
    ParseOurs(state, Config());
}
void BM_ParseGameConfig_Generated(benchmark::State& state) {
    ParseGenerated(state, GeneratedConfig());
}
void BM_SerialiseGameConfig_Ours(benchmark::State& state) {
    SerialiseOurs(state, Config());
}
void BM_SerialiseGameConfig_Generated(benchmark::State& state) {
    SerialiseGenerated(state, GeneratedConfig());
}
void BM_ParsePlayerSave_Ours(benchmark::State& state) {
    ParseOurs(state, Save());
}
void BM_ParsePlayerSave_Generated(benchmark::State& state) {
    ParseGenerated(state, GeneratedSave());
}
void BM_SerialisePlayerSave_Ours(benchmark::State& state) {
    SerialiseOurs(state, Save());
}
void BM_SerialisePlayerSave_Generated(benchmark::State& state) {
    SerialiseGenerated(state, GeneratedSave());
}

// Registered in pairs, so that each result of ours is listed directly above the generated one it
// is compared with.
BENCHMARK(BM_ParseGameConfig_Ours);
BENCHMARK(BM_ParseGameConfig_Generated);
BENCHMARK(BM_SerialiseGameConfig_Ours);
BENCHMARK(BM_SerialiseGameConfig_Generated);
BENCHMARK(BM_ParsePlayerSave_Ours);
BENCHMARK(BM_ParsePlayerSave_Generated);
BENCHMARK(BM_SerialisePlayerSave_Ours);
BENCHMARK(BM_SerialisePlayerSave_Generated);

}  // namespace
}  // namespace runmat::bench

BENCHMARK_MAIN();
