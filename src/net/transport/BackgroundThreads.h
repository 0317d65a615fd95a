#pragma once
// Owns the short-lived threads a NetworkClient starts (connecting, closing an
// old connection) so they can be joined before the client goes away. Spawn
// and JoinAll may be called from any thread, also from a spawned thread.

#include <functional>
#include <memory>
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

    void Spawn(std::function<void()> work);
    // Joins every thread, including those started while joining.
    void JoinAll();

  private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<bool> done;
    };

    void JoinFinishedLocked();

    std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace runmat
