/*
 * Gathers work in one vector under the mutex and runs it from a second one, which Drain swaps in.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) return 0;
        // running_ is empty here, so the swap also empties queued_. The lock ends with this block,
        // which lets running work call Post without deadlock.
        running_.swap(queued_);
    }
    for (auto& work : running_) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("unknown exception in work posted to the main thread");
        }
    }
    const std::size_t ran = running_.size();
    running_.clear();
    return ran;
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

}  // namespace eng
