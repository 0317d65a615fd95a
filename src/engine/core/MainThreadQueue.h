#pragma once
// Work handed to the main thread by other threads (an SDK's callbacks, a
// worker's results). Post may be called from any thread and never runs the
// work itself; the main thread's Drain runs what was posted before it began,
// in posting order. Shared by pointer, so a poster may outlive the drainer.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
  public:
    void Post(std::function<void()> work);
    // Runs the queued work; work posted meanwhile waits for the next Drain. An exception
    // thrown by one item is logged and the rest still run. Returns how many ran.
    std::size_t Drain();
    std::size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
    // Kept between drains, so a steady trickle of work allocates nothing.
    std::vector<std::function<void()>> running_;
};

}  // namespace eng
