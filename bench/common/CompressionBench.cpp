// gzip throughput of Compression on a 64 KiB payload that compresses like a
// typical message batch (repetitive text with some noise).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "common/compression/Compression.h"

namespace runmat {
namespace {

// The seed is fixed, so each call returns the same bytes and the two benchmarks work on the same
// payload.
std::vector<std::uint8_t> Payload() {
    std::mt19937 random(3);
    std::vector<std::uint8_t> bytes;
    const char* words[] = {"player", "coins", "track", "car", "race", "12345", "true"};
    // The size is tested only between words, so the result can run past 65,536 bytes: at 65,535,
    // "player" and its separator end it at 65,542.
    while (bytes.size() < 64 * 1024) {
        const char* word = words[random() % 7];
        while (*word != '\0')
            bytes.push_back(static_cast<std::uint8_t>(*word++));
        // About one separator in four is the low byte of a second draw, which is the noise; the
        // others are spaces.
        bytes.push_back(static_cast<std::uint8_t>(random() % 4 == 0 ? random() : ' '));
    }
    return bytes;
}

void BM_Compress(benchmark::State& state) {
    const auto payload = Payload();
    for (auto _ : state)
        benchmark::DoNotOptimize(Compression::Compress(payload).size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_Compress);

void BM_Decompress(benchmark::State& state) {
    const auto packed = Compression::Compress(Payload());
    // Counts unpacked bytes, so both benchmarks report throughput on the uncompressed side.
    std::int64_t produced = 0;
    for (auto _ : state) {
        const auto out = Compression::Decompress(packed);
        produced += static_cast<std::int64_t>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(produced);
}
BENCHMARK(BM_Decompress);

}  // namespace
}  // namespace runmat
