#pragma once
// The random source of WeightBasedSelection and other common utilities.
// GetInRange must be uniform over min <= r < max for selections to be fair.

#include <cstdint>

namespace runmat {

class PRNG {
  public:
    virtual ~PRNG() = default;
    virtual int GetInRange(int min, int max) = 0;
    virtual int GetRandom() = 0;
    virtual void Seed(std::uint32_t seed) = 0;
};

}  // namespace runmat
