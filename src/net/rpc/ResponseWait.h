#pragma once
// Lets a thread sleep until answers are queued for Pump, for callers with
// nothing else to do between frames. The queue's owner guards it with the
// queue's lock and wakes the sleepers only while there are some, so a
// Pump loop that never waits pays nothing for it.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace runmat {

class ResponseWait {
  public:
    // `lock` holds the queue's lock; true when `ready()` became true in time.
    template <class Ready>
    bool Wait(std::unique_lock<std::mutex>& lock, std::chrono::microseconds timeout, Ready ready) {
        ++waiters_;
        const bool done = arrived_.wait_for(lock, timeout, ready);
        --waiters_;
        return done;
    }
    // Under the queue's lock: whether Wake must follow once it is released
    // (woken outside it, a sleeper does not block on it at once).
    bool Waiting() const { return waiters_ > 0; }
    void Wake() { arrived_.notify_all(); }

  private:
    std::condition_variable arrived_;
    int waiters_ = 0;
};

}  // namespace runmat
