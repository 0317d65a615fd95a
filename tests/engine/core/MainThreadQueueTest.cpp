/*
 * Posts work from several threads and checks that it runs on the thread that steps the world, in
 * the order in which each thread posted it. The world's dispatcher supplies the queue and drains
 * it during a step. The second test drains a queue by hand to see what one pass includes.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace {

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnTheMainThreadInEachPostersOrder) {
    eng::World world;
    auto queue = eng::MainThreadDispatcher::Get(world).queue();
    // Getting the dispatcher also registers it as a system of the world, which is why stepping the
    // world drains the queue.
    EXPECT_EQ(&eng::MainThreadDispatcher::Get(world), world.GetSystem<eng::MainThreadDispatcher>());
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);  // written on the main thread only
    // Plain, unlike the counter below, because the posted work that changes it is expected to run
    // on this thread.
    int offMain = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                queue->Post([&, t, i] {
                    offMain += std::this_thread::get_id() != mainThread;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
            // Raised after the thread's last post, so once all four have counted, the whole 2000
            // posts are in the queue or already run.
            finished.fetch_add(1);
        });
    }
    // Frames go on while the posters run; the last frame drains what is left.
    while (finished.load() < kThreads)
        world.Step(1.0 / 60.0);
    for (auto& poster : posters)
        poster.join();
    // Posts made after the loop's last drain are still waiting, and this frame runs them.
    world.Step(1.0 / 60.0);
    EXPECT_EQ(offMain, 0);
    for (const auto& order : seen) {
        ASSERT_EQ(order.size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i)
            EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(queue->pending(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsAndAThrowDoesNotStopTheRest) {
    eng::MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&] { ran.push_back(3); });
    });
    queue.Post([] { throw std::runtime_error("posted work failed"); });
    queue.Post([&] { ran.push_back(2); });
    testsupport::LogCapture log;
    // The count includes the job that threw but not the one posted during the drain, which is left
    // for the next call.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("posted work failed"));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
