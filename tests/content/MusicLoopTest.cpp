#include "content/MusicLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace runmat::content {
namespace {

std::vector<float> Render(const MusicLoop& loop, std::size_t first, std::size_t count) {
    std::vector<float> out(count);
    loop.Render(out, first);
    return out;
}

TEST(MusicLoop, IsThirtyToSixtySecondsOfWholeBarsAt120Bpm) {
    const float seconds = static_cast<float>(MusicLoop::Frames()) / MusicLoop::kRate;
    EXPECT_GE(seconds, 30.0f);
    EXPECT_LE(seconds, 60.0f);
    const float bar = 4.0f * 60.0f / MusicLoop::kBpm;
    EXPECT_NEAR(std::fmod(seconds, bar), 0.0f, 1e-3f);
    auto clip = MusicLoop::Clip();
    EXPECT_FALSE(clip->ready()) << "made when it first plays";
    EXPECT_EQ(static_cast<std::size_t>(clip->samples()), MusicLoop::Frames());
}

// Played round and round, the last sample runs into the first without a step
// bigger than the music makes anywhere else, while the notes ringing over the
// end carry on into the start.
TEST(MusicLoop, JoinsSeamlesslyAtTheLoopPoint) {
    const MusicLoop loop;
    constexpr std::size_t kSide = MusicLoop::kRate / 2;
    std::vector<float> join = Render(loop, MusicLoop::Frames() - kSide, kSide);
    const std::vector<float> start = Render(loop, 0, kSide);
    join.insert(join.end(), start.begin(), start.end());
    std::vector<float> steps;
    for (std::size_t i = 1; i < join.size(); ++i)
        steps.push_back(std::abs(join[i] - join[i - 1]));
    const float atJoin = steps[kSide - 1];
    std::sort(steps.begin(), steps.end());
    EXPECT_LE(atJoin, steps[steps.size() * 99 / 100]);
    float tail = 0.0f;  // the level just after the join
    for (std::size_t i = 0; i < 200; ++i)
        tail = std::max(tail, std::abs(start[i]));
    EXPECT_GT(tail, 0.005f) << "the last bar's notes ring on into the first";
}

TEST(MusicLoop, IsTheSameEveryTimeHoweverItIsSliced) {
    const MusicLoop a, b;
    const std::size_t first = MusicLoop::Frames() / 2;
    const std::vector<float> whole = Render(a, first, 3000);
    std::vector<float> sliced = Render(b, first, 1000);
    for (std::size_t at = 1000; at < 3000; at += 1000) {
        const std::vector<float> part = Render(b, first + at, 1000);
        sliced.insert(sliced.end(), part.begin(), part.end());
    }
    EXPECT_EQ(whole, sliced);
}

// About -14 dBFS RMS with peaks below full scale: under the mixer's music
// gain that is the -18 dB the music should sit at, below the effects.
TEST(MusicLoop, SitsAtAnEvenLevelBelowFullScale) {
    const MusicLoop loop;
    const std::size_t bars = MusicLoop::kRate * 2;  // one bar is 2 s
    for (int bar : {0, 5, 9, 15}) {
        const std::vector<float> s = Render(loop, static_cast<std::size_t>(bar) * bars, bars);
        double energy = 0.0;
        float peak = 0.0f;
        for (float v : s) {
            energy += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(v));
        }
        const double rmsDb = 10.0 * std::log10(energy / static_cast<double>(s.size()));
        EXPECT_GT(rmsDb, -20.0) << "bar " << bar;
        EXPECT_LT(rmsDb, -10.0) << "bar " << bar;
        EXPECT_LT(peak, 1.0f) << "bar " << bar;
    }
}

}  // namespace
}  // namespace runmat::content
