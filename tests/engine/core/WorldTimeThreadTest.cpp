#include "engine/core/WorldTimeThread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"

namespace {

TEST(WorldTimeThread, TasksRunOnTheWorkerInDueOrderOnceTheClockReachesThem) {
    std::vector<std::string> ran;  // written by the worker, read after AdvanceTo returns
    bool allOnWorker = true;
    eng::WorldTimeThread thread;
    auto record = [&](std::string name) {
        return [&, name] {
            allOnWorker = allOnWorker && thread.OnWorker();
            ran.push_back(name);
        };
    };
    thread.At(2.0, record("b"));
    thread.At(1.0, record("a1"));
    thread.At(1.0, record("a2"));
    thread.At(5.0, record("late"));
    thread.At(1.5, [&] {
        ran.push_back("chain");
        thread.After(0.0, record("chained now"));
        thread.After(10.0, record("chained later"));
    });
    thread.AdvanceTo(0.5);
    EXPECT_TRUE(ran.empty());
    // The clock jumps to 2.0 at once: what "chain" schedules for now is due at 2.0, after "b".
    thread.AdvanceTo(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "chain", "b", "chained now"}));
    thread.AdvanceTo(1.0);  // the clock never goes back
    EXPECT_EQ(thread.now(), 2.0);
    thread.AdvanceTo(5.0);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(allOnWorker);
}

// An SDK's event, raised on its own thread at a world time, reaches the game on the
// main thread in the first frame after that time: the same frame on every run.
TEST(WorldTimeThread, AnEventRaisedOnTheWorkerReachesTheMainThreadTheNextFrame) {
    eng::World world;
    world.SetFixedFrameTime(0.1);
    auto queue = eng::MainThreadDispatcher::Get(world).queue();
    eng::WorldTimeThread thread;
    std::int64_t deliveredFrame = -1;
    bool onMain = false;
    const auto mainThread = std::this_thread::get_id();
    thread.At(1.05, [&, queue] {
        queue->Post([&] {
            deliveredFrame = world.time().frameCount;
            onMain = std::this_thread::get_id() == mainThread;
        });
    });
    for (int frame = 0; frame < 20; ++frame) {
        world.RunFrames(1);
        thread.AdvanceTo(world.time().realtimeSinceStartup);
    }
    EXPECT_TRUE(onMain);
    EXPECT_EQ(deliveredFrame, 12);
}

}  // namespace
