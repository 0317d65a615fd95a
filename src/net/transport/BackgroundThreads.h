#pragma once
// The threads a NetworkClient runs blocking work on (connecting, closing an
// old connection). A finished thread waits for the next piece of work, so a
// run of reconnection attempts reuses the same few threads; a new one starts
// only when every thread is busy. Spawn and JoinAll may be called from any
// thread, also from a piece of work.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace runmat {

class BackgroundThreads {
  public:
    BackgroundThreads() = default;
    BackgroundThreads(const BackgroundThreads&) = delete;
    BackgroundThreads& operator=(const BackgroundThreads&) = delete;
    ~BackgroundThreads();

    // Runs `work` on an idle thread, or on a new one when none is idle.
    void Spawn(std::function<void()> work);
    // Runs what is queued, including work queued meanwhile, then ends and
    // joins every thread. Spawn may be used again afterwards.
    void JoinAll();

  private:
    void Work();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::ptrdiff_t busy_ = 0;  // threads running a piece of work
    bool ending_ = false;
};

}  // namespace runmat
