// The replay recorder on seeded races of the real game (the race harness):
// the largest line-up (a bet race of twelve cars of four wheels) records every car and
// wheel within a hundred kilobytes, and one seed records the same bytes on
// every run.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/RaceSim.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "race/context/RaceContext.h"
#include "race/replay/ReplayRecorder.h"

namespace runmat {
namespace {

constexpr int kCars = 12;
// Past the ring's four seconds, so that it has wrapped.
constexpr int kRaceFrames = 300;

const GameConfig& ShippedConfig() {
    static const GameConfig config = RaceSim::ShippedConfig();
    return config;
}

struct Recorded {
    std::vector<std::uint8_t> bytes;
    std::size_t ringBytes = 0;
    std::size_t subjects = 0;
    std::size_t parts = 0;
    int frames = 0;
};

Recorded RecordRace(std::uint32_t seed) {
    Recorded out;
    {
        eng::World world;
        RaceSim sim(ShippedConfig(), RaceMode::Bet);
        sim.Prepare(world, seed, kCars);
        RaceSim::Release(world);
        world.RunFrames(kRaceFrames);
        ReplayRecorder& recorder = *Game::instance->replayRecorder;
        recorder.Freeze(nullptr);
        out.bytes = recorder.recording().Ordered();
        out.ringBytes = recorder.recording().bytes();
        out.subjects = recorder.subjects().size();
        out.parts = recorder.parts().size();
        out.frames = recorder.recording().frames();
    }
    Game::ResetServices();
    RaceContext::Reset();
    return out;
}

TEST(RaceReplayRecording, TwelveCarsFitInAHundredKilobytesAndASeedRecordsTheSameBytes) {
    const Recorded first = RecordRace(11);
    EXPECT_EQ(first.subjects, static_cast<std::size_t>(kCars));
    EXPECT_EQ(first.parts, static_cast<std::size_t>(kCars * 4)) << "every wheel is recorded";
    EXPECT_EQ(first.frames, 201);
    EXPECT_LE(first.ringBytes, 100u * 1024u);
    EXPECT_EQ(first.bytes.size(), first.ringBytes);
    const Recorded second = RecordRace(11);
    EXPECT_TRUE(first.bytes == second.bytes) << "one seed, two recordings";
}

}  // namespace
}  // namespace runmat
