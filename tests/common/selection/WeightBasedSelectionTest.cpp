/*
 * Checks the weighted pick by choosing the draw by hand: a scripted generator is handed to the
 * selection, a test sets its next value, and Select must return the item whose stretch of the
 * total weight holds that value. The selection reads the generator at each call, so one selection
 * can be asked again after the script changes. Refused adds and failed picks are followed by
 * checks that total and items are unchanged. The last tests switch to the seeded Mersenne
 * generator for proportions, range limits and repeatability.
 */
#include "common/selection/WeightBasedSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>

#include "common/selection/MersennePrng.h"

namespace runmat {
namespace {

// Returns scripted values and remembers the range it was asked for.
class ScriptedPrng : public PRNG {
  public:
    // Returns the scripted value even when it lies outside the requested range, which lets a test
    // feed Select draws that a correct generator would not give.
    int GetInRange(int min, int max) override {
        lastMin = min;
        lastMax = max;
        return next;
    }
    int GetRandom() override { return next; }
    void Seed(std::uint32_t) override {}

    int next = 0;
    int lastMin = -1;
    int lastMax = -1;
};

TEST(WeightBasedSelection, MapsEachDrawToTheItemWhoseWeightCoversIt) {
    ScriptedPrng prng;
    WeightBasedSelection<std::string> selection(prng);
    selection.AddItem(1, "A");
    selection.AddItem(3, "B");
    EXPECT_EQ(selection.TotalWeight(), 4);
    // Weights 1 and 3 give running totals 1 and 4: draw 0 is below 1 and means A, while 1, 2 and 3
    // are below 4 and mean B.
    const struct {
        int r;
        const char* expected;
    } cases[] = {{0, "A"}, {1, "B"}, {2, "B"}, {3, "B"}};
    for (const auto& c : cases) {
        prng.next = c.r;
        EXPECT_EQ(selection.Select(), c.expected) << c.r;
    }
    // The upper bound asked for is the total weight itself and is exclusive, so the largest real
    // draw here is 3.
    EXPECT_EQ(prng.lastMin, 0);
    EXPECT_EQ(prng.lastMax, 4);
}

TEST(WeightBasedSelection, NeverSelectsAnItemOfWeightZero) {
    ScriptedPrng prng;
    WeightBasedSelection<char> selection(prng);
    selection.AddItem(0, 'z');
    selection.AddItem(2, 'y');
    selection.AddItem(0, 'x');
    // The total is 2, so 0 and 1 are all the draws there are. Draw 0 must pass over 'z', although
    // it comes first, because a weight of zero covers no draw.
    for (int r : {0, 1}) {
        prng.next = r;
        EXPECT_EQ(selection.Select(), 'y');
    }
}

TEST(WeightBasedSelection, AddsUpTheChancesOfAnItemAddedTwice) {
    ScriptedPrng prng;
    WeightBasedSelection<char> selection(prng);
    selection.AddItem(1, 'a');
    selection.AddItem(1, 'b');
    selection.AddItem(1, 'a');
    // The entries cover 0, 1 and 2 in the order added, so draw 2 lands on the second 'a'. The two
    // are kept as separate entries, hence three items.
    prng.next = 2;
    EXPECT_EQ(selection.Select(), 'a');
    EXPECT_EQ(selection.items().size(), 3u);
}

TEST(WeightBasedSelection, RaisesWhenNothingCanBeChosen) {
    ScriptedPrng prng;
    WeightBasedSelection<int> empty(prng);
    try {
        empty.Select();
        FAIL() << "an empty selection chose something";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Cannot find any element suitable in the weighted selection!");
    }
    // Having items is not enough: with a total of 0, even the scripted draw 0 falls on nothing.
    WeightBasedSelection<int> zeros(prng);
    zeros.AddItem(0, 1);
    EXPECT_THROW(zeros.Select(), std::logic_error);

    WeightBasedSelection<int> selection(prng);
    selection.AddItem(2, 7);
    // With a total of 2 the valid draws are 0 and 1, so 2 is the first one past the end. INT_MIN
    // is the extreme from which subtracting a weight would overflow an int.
    for (int r : {2, 3, -1, INT_MIN}) {
        prng.next = r;
        EXPECT_THROW(selection.Select(), std::logic_error) << r;
    }
    EXPECT_EQ(selection.TotalWeight(), 2);
    EXPECT_EQ(selection.items().size(), 1u);
}

TEST(WeightBasedSelection, RefusesNegativeWeightsAndAnOverflowingTotal) {
    ScriptedPrng prng;
    WeightBasedSelection<int> selection(prng);
    EXPECT_THROW(selection.AddItem(-1, 1), std::invalid_argument);
    // Adding 2 here would pass INT_MAX by one. The refused add must leave the total alone, since
    // the next add of 1 has to land exactly on INT_MAX.
    selection.AddItem(INT_MAX - 1, 2);
    EXPECT_THROW(selection.AddItem(2, 3), std::overflow_error);
    selection.AddItem(1, 4);
    EXPECT_EQ(selection.TotalWeight(), INT_MAX);
    EXPECT_EQ(selection.items().size(), 2u);
}

TEST(WeightBasedSelection, PicksInProportionToTheWeightsWithARealGenerator) {
    MersennePrng prng(2024);
    WeightBasedSelection<char> selection(prng);
    selection.AddItem(1, 'a');
    selection.AddItem(3, 'b');
    int as = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        as += selection.Select() == 'a';
    // The expected share is 1 / (1 + 3). Over 20000 draws its standard deviation is about 0.003,
    // so the tolerance is roughly five of them, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(static_cast<double>(as) / draws, 0.25, 0.015);
}

TEST(MersennePrng, StaysInsideItsHalfOpenRange) {
    MersennePrng prng(1);
    bool sawMin = false;
    bool sawLast = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = prng.GetInRange(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        sawMin |= r == -3;
        sawLast |= r == 3;
        ASSERT_GE(prng.GetRandom(), 0);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawLast);
    // An empty or reversed range has no value to draw, and the lower bound comes back instead.
    EXPECT_EQ(prng.GetInRange(5, 5), 5);
    EXPECT_EQ(prng.GetInRange(5, 2), 5);
    // The width of this range, 2^32 - 1, does not fit in an int, so it has to be worked out in a
    // wider or unsigned type.
    const int wide = prng.GetInRange(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(MersennePrng, RepeatsItsSequenceForTheSameSeed) {
    MersennePrng first(77);
    MersennePrng second(1);
    // Starting from another seed shows that Seed replaces the whole state, giving the same
    // sequence as construction with 77.
    second.Seed(77);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(first.GetInRange(0, 1000), second.GetInRange(0, 1000));
}

}  // namespace
}  // namespace runmat
