#include "net/transport/BackgroundThreads.h"

namespace runmat {

namespace {
// Set on a thread that ended the pool from inside its own work: it was
// detached, and must not touch the pool again once that work returns.
thread_local bool leaveAfterWork = false;
}  // namespace

BackgroundThreads::~BackgroundThreads() {
    JoinAll();
}

void BackgroundThreads::Spawn(std::function<void()> work) {
    std::lock_guard guard(lock_);
    queue_.push_back(std::move(work));
    const auto free = static_cast<std::ptrdiff_t>(threads_.size()) - busy_;
    if (free >= static_cast<std::ptrdiff_t>(queue_.size())) {
        wake_.notify_one();
        return;
    }
    threads_.emplace_back([this] { Work(); });
}

void BackgroundThreads::Work() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return !queue_.empty() || ending_; });
        if (queue_.empty()) return;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        guard.unlock();
        work();
        if (leaveAfterWork) return;
        guard.lock();
        --busy_;
        // Whatever the work captured goes before the next work comes, and
        // after this thread counts as free again.
        guard.unlock();
        work = nullptr;
        guard.lock();
    }
}

void BackgroundThreads::JoinAll() {
    for (;;) {
        std::vector<std::thread> taken;
        {
            std::lock_guard guard(lock_);
            ending_ = true;
            wake_.notify_all();
            taken.swap(threads_);
            if (taken.empty()) {
                ending_ = false;
                return;
            }
        }
        for (std::thread& thread : taken) {
            if (thread.get_id() == std::this_thread::get_id()) {
                leaveAfterWork = true;
                thread.detach();
            } else {
                thread.join();
            }
        }
    }
}

}  // namespace runmat
