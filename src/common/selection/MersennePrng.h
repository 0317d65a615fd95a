#pragma once
// The standard PRNG: a seedable 32-bit Mersenne Twister. The same seed gives
// the same sequence on every platform (the distributions are our own).

#include <cstdint>
#include <random>

#include "common/selection/PRNG.h"

namespace runmat {

class MersennePrng : public PRNG {
  public:
    explicit MersennePrng(std::uint32_t seed = 5489u);

    // Uniform in [min, max); min when max <= min.
    int GetInRange(int min, int max) override;
    // Uniform in [0, 2^31 - 1].
    int GetRandom() override;
    void Seed(std::uint32_t seed) override;

  private:
    std::mt19937 engine_;
};

}  // namespace runmat
