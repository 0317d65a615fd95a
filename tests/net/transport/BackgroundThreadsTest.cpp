#include "net/transport/BackgroundThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace runmat {
namespace {

// How many pieces of work the current thread has run.
thread_local int workRunHere = 0;

TEST(BackgroundThreads, RunsWorkOneAfterAnotherOnTheSameThread) {
    BackgroundThreads threads;
    std::vector<int> runsOnItsThread;
    for (int i = 0; i < 5; ++i) {
        // Signalled when the work and what it captured are gone, so the next
        // Spawn finds its thread free.
        auto released = std::make_shared<std::promise<void>>();
        std::future<void> done = released->get_future();
        int runs = 0;
        {
            std::shared_ptr<void> onRelease(nullptr, [released](void*) { released->set_value(); });
            threads.Spawn([&runs, onRelease] { runs = ++workRunHere; });
        }
        done.wait();
        runsOnItsThread.push_back(runs);
    }
    threads.JoinAll();
    EXPECT_EQ(runsOnItsThread, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(BackgroundThreads, StartsAnotherThreadWhileOneIsBusyAndRunsEverythingBeforeJoining) {
    BackgroundThreads threads;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> secondRan;
    threads.Spawn([released] { released.wait(); });
    // The first thread is blocked; this one must not wait behind it.
    threads.Spawn([&] { secondRan.set_value(); });
    secondRan.get_future().get();
    std::atomic<int> queuedFromWork{0};
    threads.Spawn([&] { threads.Spawn([&] { ++queuedFromWork; }); });
    release.set_value();
    threads.JoinAll();
    EXPECT_EQ(queuedFromWork, 1);

    // Usable again after joining.
    std::promise<void> again;
    threads.Spawn([&] { again.set_value(); });
    again.get_future().get();
}

}  // namespace
}  // namespace runmat
