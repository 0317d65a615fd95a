#pragma once
// The process-wide asynchronous-I/O threads on which TCP connects, reads and
// writes complete, and the run loop that every network I/O thread (these and
// the UDP receive threads) runs. Started on first use and kept for the life
// of the process, so a completion can never outlive the context that runs it;
// parked at exit before the statics a completion may touch are destroyed.

#include <atomic>
#include <chrono>
#include <cstdint>

#include <asio/io_context.hpp>

namespace runmat {

class IoThreads {
  public:
    static constexpr int kThreadCount = 1;
    // Off. Requests are written on the caller's thread, so on a
    // request-answer link the completions here are the answers, a whole
    // round trip apart: polling from one to the next costs more CPU than the
    // wake-up it saves (bench/net measures both), and on a phone it costs
    // battery too. A window can still be set for links that burst.
    static constexpr std::chrono::microseconds kDefaultPollWindow{0};

    static asio::io_context& Context();

    // Runs `context` until it runs out of work or is stopped. While
    // completions come closer together than the poll window, the thread
    // keeps polling between them instead of sleeping: an answer that follows
    // a request within the window is picked up without the cost of waking a
    // sleeping thread, which on a virtual machine is tens of microseconds.
    // A window that passes without a completion puts the thread back to
    // sleep until two completions come within a window again, so a slow or
    // idle link costs no polling.
    static void Run(asio::io_context& context);

    // Process-wide; zero turns polling off (every thread sleeps as soon as
    // it has nothing to run). Takes effect at the next completion.
    static void SetPollWindow(std::chrono::microseconds window);
    static std::chrono::microseconds PollWindow();

  private:
    IoThreads();

    static std::atomic<std::int64_t> pollWindowUs_;
};

}  // namespace runmat
