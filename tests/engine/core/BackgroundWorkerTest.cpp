/*
 * Checks how a worker runs jobs cut into slices, where a job is called again until it returns
 * true. In threaded mode the tests synchronise through promises, since the slices run on another
 * thread. In pumped mode the test's own calls drive the slices, so it can check the state after
 * each one.
 */
#include "engine/core/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

TEST(BackgroundWorker, ThreadRunsEachJobsSlicesToTheEndInOrderOffTheMainThread) {
    eng::BackgroundWorker worker(eng::BackgroundWorker::Mode::Thread);
    std::vector<int> order;  // written by the worker only, read after `done`
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    std::promise<void> done;
    auto job = [&](int id, int slices) {
        // The closure is mutable because it counts its own remaining slices. With three slices it
        // returns false, false, then true.
        return [&, id, left = slices]() mutable {
            onMain = onMain || std::this_thread::get_id() == main;
            order.push_back(id);
            return --left == 0;
        };
    };
    worker.Post(job(1, 3));
    worker.Post(job(2, 2));
    worker.Post([&] {
        done.set_value();
        return true;
    });
    worker.Pump(100);  // the threaded form runs nothing here
    // This job was posted last, so its promise is fulfilled after the other two have ended, which
    // also makes reading the vector here free of a data race.
    done.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{1, 1, 1, 2, 2}));
    EXPECT_FALSE(onMain);
}

TEST(BackgroundWorker, DestroyingItStopsAnEndlessJobBetweenSlices) {
    std::promise<void> started;
    std::atomic<int> slices{0};
    {
        eng::BackgroundWorker worker(eng::BackgroundWorker::Mode::Thread);
        worker.Post([&] {
            // A promise can be set only once, so later slices must skip this.
            if (slices++ == 0) started.set_value();
            return false;
        });
        worker.Post([] {
            ADD_FAILURE() << "a job behind the endless one never starts";
            return true;
        });
        // Without this wait the worker could be destroyed before the endless job had run at all.
        started.get_future().wait();
    }
    EXPECT_GE(slices.load(), 1);
}

TEST(BackgroundWorker, PumpedRunsOneSliceAPumpOnTheCallingThreadAndSurvivesAThrowingJob) {
    testsupport::LogCapture log;
    eng::BackgroundWorker worker(eng::BackgroundWorker::Mode::Pumped);
    std::vector<int> order;
    int left = 2;
    worker.Post([]() -> bool { throw std::runtime_error("broken synthesis"); });
    worker.Post([&] {
        order.push_back(1);
        return --left == 0;
    });
    EXPECT_FALSE(worker.idle());
    // The throwing job uses up this pump and is dropped, so the next pump reaches the second job.
    worker.Pump();
    EXPECT_TRUE(log.Contains("broken synthesis"));
    EXPECT_TRUE(order.empty());
    worker.Pump();
    EXPECT_EQ(order, (std::vector<int>{1}));
    // One slice is left, so a budget of five runs just that one and leaves the worker idle.
    worker.Pump(5);
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
    EXPECT_TRUE(worker.idle());
}

}  // namespace
