#include "net/transport/IoThreads.h"

#include <algorithm>
#include <thread>

#include <asio/executor_work_guard.hpp>

namespace runmat {

namespace {

struct SharedIo {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};

    SharedIo() {
        for (int i = 0; i < IoThreads::kThreadCount; ++i) {
            std::thread([this] { IoThreads::Run(context); }).detach();
        }
    }
};

}  // namespace

std::atomic<std::int64_t> IoThreads::pollWindowUs_{kDefaultPollWindow.count()};

asio::io_context& IoThreads::Context() {
    // Deliberately never destroyed: detached I/O threads run it until exit.
    static SharedIo* const shared = new SharedIo();
    return shared->context;
}

void IoThreads::SetPollWindow(std::chrono::microseconds window) {
    pollWindowUs_.store(std::max<std::int64_t>(window.count(), 0), std::memory_order_relaxed);
}

std::chrono::microseconds IoThreads::PollWindow() {
    return std::chrono::microseconds(pollWindowUs_.load(std::memory_order_relaxed));
}

void IoThreads::Run(asio::io_context& context) {
    using Clock = std::chrono::steady_clock;
    while (context.run_one() > 0) {
        const auto window = PollWindow();
        if (window.count() == 0) continue;
        // poll_one also asks the reactor for ready sockets, without blocking.
        auto deadline = Clock::now() + window;
        while (!context.stopped()) {
            if (context.poll_one() > 0) {
                deadline = Clock::now() + window;
            } else if (Clock::now() >= deadline) {
                break;
            }
        }
    }
}

}  // namespace runmat
