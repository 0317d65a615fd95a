#pragma once
// Picks one of a list of weighted items, each with a chance proportional to
// its weight, drawing from a caller-owned PRNG (which must outlive it).
// Adding the same item twice adds up its chances; weight 0 is never chosen.

#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/selection/PRNG.h"

namespace runmat {

template <typename T>
class WeightBasedSelection {
  public:
    template <typename J>
    struct WeightedItem {
        WeightedItem(int weight_, J item_) : weight(weight_), item(std::move(item_)) {}
        int weight;
        J item;
    };

    explicit WeightBasedSelection(PRNG& randomGenerator) : randomGenerator_(&randomGenerator) {}

    // Throws std::invalid_argument for a negative weight and std::overflow_error
    // when the total would leave int; the selection is then unchanged.
    void AddItem(int weight, T item) {
        if (weight < 0) {
            throw std::invalid_argument("weight must not be negative, got " +
                                        std::to_string(weight));
        }
        if (weight > INT_MAX - totalWeight_) {
            throw std::overflow_error("total weight of the selection would exceed " +
                                      std::to_string(INT_MAX));
        }
        items_.emplace_back(weight, std::move(item));
        totalWeight_ += weight;
    }

    // Throws std::logic_error when nothing can be chosen: no items, only
    // zero weights, or a generator value outside 0..TotalWeight - 1.
    T Select() const {
        const int r = randomGenerator_->GetInRange(0, totalWeight_);
        if (r >= 0) {
            long long runningSum = 0;
            for (const auto& entry : items_) {
                runningSum += entry.weight;
                if (r < runningSum) return entry.item;
            }
        }
        throw std::logic_error("Cannot find any element suitable in the weighted selection!");
    }

    int TotalWeight() const { return totalWeight_; }
    const std::vector<WeightedItem<T>>& items() const { return items_; }
    PRNG& randomGenerator() const { return *randomGenerator_; }

  private:
    PRNG* randomGenerator_;
    std::vector<WeightedItem<T>> items_;
    int totalWeight_ = 0;
};

}  // namespace runmat
