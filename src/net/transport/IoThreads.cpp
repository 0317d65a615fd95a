#include "net/transport/IoThreads.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <asio/error.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/ssl/error.hpp>

namespace runmat {

namespace {

thread_local bool onSharedIoThread = false;
constexpr std::chrono::milliseconds kExitWait{5000};

class SharedIo {
  public:
    SharedIo() {
        // A completion may still run while the process exits. Whatever it can
        // touch is set up here, before the exit hook is registered, and so is
        // torn down only after the hook has parked the threads.
        (void)asio::error::get_netdb_category();
        (void)asio::error::get_addrinfo_category();
        (void)asio::error::get_misc_category();
        (void)asio::error::get_ssl_category();
        (void)asio::ssl::error::get_stream_category();
        OPENSSL_init_ssl(0, nullptr);
        for (int i = 0; i < IoThreads::kThreadCount; ++i) {
            std::thread([this] {
                onSharedIoThread = true;
                IoThreads::Run(context);
            }).detach();
        }
    }

    // Run at exit: no completion may race the destruction of statics. Each
    // thread finishes what is queued ahead and then parks for good; it does
    // not end, so what it owns stays where the leak checker expects it.
    void StopForExit() {
        // exit() called from a completion: that thread cannot wait for itself.
        if (onSharedIoThread) return;
        std::unique_lock guard(lock_);
        for (int i = 0; i < IoThreads::kThreadCount; ++i) {
            asio::post(context, [this] {
                std::unique_lock parkGuard(lock_);
                ++parked_;
                idle_.notify_all();
                idle_.wait(parkGuard, [] { return false; });
            });
        }
        // Bounded, so a completion that never returns cannot hang the exit;
        // loading the trust store for a TLS connection can take a while.
        idle_.wait_for(guard, kExitWait, [this] { return parked_ == IoThreads::kThreadCount; });
    }

    asio::io_context context;

  private:
    asio::executor_work_guard<asio::io_context::executor_type> work_{context.get_executor()};
    std::mutex lock_;
    std::condition_variable idle_;
    int parked_ = 0;
};

SharedIo& Shared() {
    // Deliberately never destroyed: detached I/O threads run it until exit.
    static SharedIo* const shared = [] {
        auto* io = new SharedIo();
        std::atexit([] { Shared().StopForExit(); });
        return io;
    }();
    return *shared;
}

}  // namespace

std::atomic<std::int64_t> IoThreads::pollWindowUs_{kDefaultPollWindow.count()};

asio::io_context& IoThreads::Context() {
    return Shared().context;
}

void IoThreads::SetPollWindow(std::chrono::microseconds window) {
    pollWindowUs_.store(std::max<std::int64_t>(window.count(), 0), std::memory_order_relaxed);
}

std::chrono::microseconds IoThreads::PollWindow() {
    return std::chrono::microseconds(pollWindowUs_.load(std::memory_order_relaxed));
}

void IoThreads::Run(asio::io_context& context) {
    using Clock = std::chrono::steady_clock;
    bool spinning = false;
    Clock::time_point lastCompletion;
    while (context.run_one() > 0) {
        const auto window = PollWindow();
        if (window.count() == 0) continue;
        const auto now = Clock::now();
        // Completions closer together than the window (a request's write and
        // its answer on a fast link) are worth waiting for awake.
        if (now - lastCompletion < window) spinning = true;
        lastCompletion = now;
        if (!spinning) continue;
        // poll_one also asks the reactor for ready sockets, without blocking.
        auto deadline = now + window;
        bool caught = false;
        while (!context.stopped()) {
            if (context.poll_one() > 0) {
                caught = true;
                lastCompletion = Clock::now();
                deadline = lastCompletion + window;
            } else if (Clock::now() >= deadline) {
                break;
            }
        }
        // A whole window without a completion: they have slowed down, and
        // the thread sleeps until they come faster again.
        if (!caught) spinning = false;
    }
}

}  // namespace runmat
