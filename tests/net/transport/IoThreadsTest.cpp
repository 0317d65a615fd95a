/*
 * Runs IoThreads::Run on an io_context and checks that it executes the posted work, returns when
 * the work runs out or the context is stopped, and sleeps through long gaps. The poll window is
 * shared by the whole process, so each test saves it first and puts it back at the end. The
 * parameterised tests run once without polling and once with a window of 200 microseconds.
 */
#include "net/transport/IoThreads.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

namespace runmat {
namespace {

using std::chrono::microseconds;

// Restores the process-wide window whatever a test sets.
class IoThreadsFixture : public ::testing::TestWithParam<microseconds> {
  protected:
    // The old window is saved in the initialiser list, before the body overwrites it.
    IoThreadsFixture() : saved(IoThreads::PollWindow()) { IoThreads::SetPollWindow(GetParam()); }
    ~IoThreadsFixture() override { IoThreads::SetPollWindow(saved); }

    microseconds saved;
};

TEST_P(IoThreadsFixture, RunsEveryCompletionAndReturnsWhenTheWorkRunsOut) {
    asio::io_context context;
    int steps = 0;
    // Each run posts the next one until the counter reaches 100; the hundredth posts nothing,
    // which lets the work run out.
    std::function<void()> step = [&] {
        if (++steps < 100) asio::post(context, step);
    };
    asio::post(context, step);
    // Two milliseconds outlast the longer window of 200 microseconds, so Run has to keep waiting
    // for a pending timer after its polling has found nothing.
    asio::steady_timer timer(context, std::chrono::milliseconds(2));
    bool fired = false;
    timer.async_wait([&](const std::error_code& error) { fired = !error; });

    IoThreads::Run(context);
    EXPECT_EQ(steps, 100);
    EXPECT_TRUE(fired);
}

TEST_P(IoThreadsFixture, PicksUpWorkPostedFromAnotherThreadAndEndsWhenStopped) {
    asio::io_context context;
    // Without the guard, Run could return before the first post or in a gap between two.
    auto work = asio::make_work_guard(context);
    std::thread runner([&] { IoThreads::Run(context); });
    std::atomic<int> ran{0};
    for (int i = 0; i < 50; ++i) {
        asio::post(context, [&] { ++ran; });
        // Half of the posts find the thread polling, half find it asleep.
        if (i % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() abandons handlers that are still queued, so all 50 must have run first.
    while (ran.load() < 50)
        std::this_thread::yield();
    context.stop();
    runner.join();
    EXPECT_EQ(ran.load(), 50);
}

INSTANTIATE_TEST_SUITE_P(PollWindows, IoThreadsFixture,
                         ::testing::Values(microseconds(0), microseconds(200)),
                         [](const auto& info) {
                             return info.param.count() == 0 ? std::string("NoPolling")
                                                            : std::string("PollWindow");
                         });

TEST(IoThreads, SleepsBetweenCompletionsThatComeFurtherApartThanTheWindow) {
    const auto saved = IoThreads::PollWindow();
    IoThreads::SetPollWindow(std::chrono::milliseconds(5));
    asio::io_context context;
    auto work = asio::make_work_guard(context);
    std::atomic<std::int64_t> runnerCpuUs{0};
    std::thread runner([&] {
        IoThreads::Run(context);
        // This clock counts the calling thread only, so it has to be read on the runner itself.
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        runnerCpuUs = std::int64_t{used.tv_sec} * 1'000'000 + used.tv_nsec / 1000;
    });
    constexpr int kPosts = 10;
    std::atomic<int> ran{0};
    for (int i = 0; i < kPosts; ++i) {
        asio::post(context, [&] { ++ran; });
        // The gap is the point of the test: three windows between completions.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Dropping the guard, unlike stop(), lets Run finish what is queued before it returns.
    work.reset();
    runner.join();
    IoThreads::SetPollWindow(saved);
    EXPECT_EQ(ran, kPosts);
    // Polling a window after each completion would cost 50 ms of CPU.
    EXPECT_LT(runnerCpuUs, 25'000);
}

TEST(IoThreads, TreatsANegativeWindowAsNoPolling) {
    const auto saved = IoThreads::PollWindow();
    IoThreads::SetPollWindow(microseconds(-5));
    EXPECT_EQ(IoThreads::PollWindow(), microseconds(0));
    IoThreads::SetPollWindow(saved);
    EXPECT_EQ(IoThreads::PollWindow(), saved);
}

}  // namespace
}  // namespace runmat
