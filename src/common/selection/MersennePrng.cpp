/*
 * Draws integers from a seeded Mersenne Twister and maps them to ranges itself.
 */
#include "common/selection/MersennePrng.h"

namespace runmat {

MersennePrng::MersennePrng(std::uint32_t seed) : engine_(seed) {}

int MersennePrng::GetInRange(int min, int max) {
    if (max <= min) return min;
    // std::uniform_int_distribution differs between standard libraries; this
    // rejection sampling is exact and the same everywhere.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // The largest multiple of span within 2^32, so that every remainder is equally likely. For
    // span 10 it is 4294967290, and the top six values are drawn again.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = engine_();
    while (draw >= limit)
        draw = engine_();
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

int MersennePrng::GetRandom() {
    // Dropping the lowest bit leaves 31, which fit a non-negative int.
    return static_cast<int>(engine_() >> 1);
}

void MersennePrng::Seed(std::uint32_t seed) {
    engine_.seed(seed);
}

}  // namespace runmat
