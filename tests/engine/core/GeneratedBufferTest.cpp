#include "engine/core/GeneratedBuffer.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

// Writes i * 0.5 at every index i, and records each range it was asked for.
struct Ramp {
    std::vector<std::pair<std::size_t, std::size_t>>* ranges;
    void operator()(std::span<float> out, std::size_t first) const {
        ranges->emplace_back(first, out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<float>(first + i) * 0.5f;
    }
};

TEST(GeneratedBuffer, MakesNothingUntilAskedThenEachValueOnceInOrder) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    eng::GeneratedBuffer buffer(10, Ramp{&ranges});
    EXPECT_FALSE(buffer.complete());
    EXPECT_TRUE(ranges.empty());
    EXPECT_FALSE(buffer.Generate(4));
    EXPECT_FALSE(buffer.Generate(4));
    EXPECT_TRUE(buffer.Generate(4)) << "only 2 were left";
    ASSERT_EQ(buffer.values().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(buffer.values()[i], static_cast<float>(i) * 0.5f);
    using R = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(ranges, (std::vector<R>{{0, 4}, {4, 4}, {8, 2}}));
    EXPECT_TRUE(buffer.Generate(4));
    EXPECT_EQ(ranges.size(), 3u) << "a finished buffer never calls its generator again";
}

TEST(GeneratedBuffer, WithoutAGeneratorHoldsZerosAtOnce) {
    eng::GeneratedBuffer buffer(3);
    EXPECT_TRUE(buffer.complete());
    EXPECT_EQ(buffer.values(), (std::vector<float>{0, 0, 0}));
}

// A worker makes the buffer in slices while the main thread reads it: the
// reader finishes what is left and both see the values a single pass makes.
TEST(GeneratedBuffer, AReaderAndAWorkerShareTheWorkAndSeeTheSameValues) {
    constexpr std::size_t kSize = 200000;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    eng::GeneratedBuffer buffer(kSize, Ramp{&ranges});
    std::thread worker([&] {
        while (!buffer.Generate(1000)) {
        }
    });
    const std::vector<float>& values = buffer.values();
    worker.join();
    ASSERT_EQ(values.size(), kSize);
    EXPECT_EQ(values[kSize - 1], static_cast<float>(kSize - 1) * 0.5f);
    std::size_t next = 0;
    for (auto [first, count] : ranges) {
        EXPECT_EQ(first, next) << "ranges are consecutive";
        next = first + count;
    }
    EXPECT_EQ(next, kSize);
}

}  // namespace
