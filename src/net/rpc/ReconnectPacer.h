#pragma once
// Paces RpcService's reconnection attempts: each attempt waits a delay that
// doubles from the minimum to the maximum, drawn at random from its upper
// half so that many clients dropped together do not come back together.
// One attempt is scheduled at a time, on a timer of the shared I/O threads.
// Stop cancels what is scheduled and refuses to schedule until Resume; once
// Stop or the destructor has returned, no attempt runs.

#include <chrono>
#include <functional>
#include <memory>

namespace runmat {

class ReconnectPacer {
  public:
    ReconnectPacer(std::chrono::milliseconds minDelay, std::chrono::milliseconds maxDelay,
                   std::function<void()> attempt);
    ReconnectPacer(const ReconnectPacer&) = delete;
    ReconnectPacer& operator=(const ReconnectPacer&) = delete;
    ~ReconnectPacer();

    // Runs the attempt after the next delay. False (and nothing scheduled)
    // when an attempt is scheduled already or the pacer is stopped.
    bool Schedule();
    // The next delay is the minimum again (the link has proved itself).
    void ResetDelay();
    void Stop();
    void Resume();
    bool Stopped() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace runmat
