/*
 * Counts up to a threshold and past it, checking that Peek leaves the count alone while
 * ResetAtThreshold clears it once the threshold is reached.
 */
#include "common/time/Counter.h"

#include <gtest/gtest.h>

namespace runmat {
namespace {

TEST(Counter, ReportsTheThresholdOnceReachedAndResetsOnlyThen) {
    Counter counter(3);
    counter.Increase();
    counter.Increase();
    EXPECT_FALSE(counter.Peek());
    EXPECT_FALSE(counter.ResetAtThreshold());
    EXPECT_EQ(counter.GetCount(), 2);
    counter.Increase();
    EXPECT_TRUE(counter.Peek());
    EXPECT_TRUE(counter.ResetAtThreshold());
    EXPECT_FALSE(counter.ResetAtThreshold());
    EXPECT_EQ(counter.GetCount(), 0);
}

TEST(Counter, CountsPastTheThresholdAndAcceptsASetCount) {
    Counter counter(2);
    counter.SetCount(5);
    EXPECT_TRUE(counter.Peek());
    counter.Increase();
    EXPECT_EQ(counter.GetCount(), 6);
    // A threshold of 0 is already met by a new counter, because reaching it means count >=
    // threshold.
    EXPECT_TRUE(Counter(0).Peek());
}

}  // namespace
}  // namespace runmat
