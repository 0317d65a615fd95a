#include "net/transport/BackgroundThreads.h"

#include <algorithm>

namespace runmat {

BackgroundThreads::~BackgroundThreads() {
    JoinAll();
}

void BackgroundThreads::Spawn(std::function<void()> work) {
    std::lock_guard guard(lock_);
    JoinFinishedLocked();
    auto done = std::make_shared<bool>(false);
    std::thread thread([this, work = std::move(work), done] {
        work();
        std::lock_guard finished(lock_);
        *done = true;
    });
    entries_.push_back({std::move(thread), std::move(done)});
}

void BackgroundThreads::JoinFinishedLocked() {
    auto finished = std::stable_partition(entries_.begin(), entries_.end(),
                                          [](const Entry& entry) { return !*entry.done; });
    for (auto it = finished; it != entries_.end(); ++it)
        it->thread.join();
    entries_.erase(finished, entries_.end());
}

void BackgroundThreads::JoinAll() {
    for (;;) {
        std::vector<Entry> taken;
        {
            std::lock_guard guard(lock_);
            taken.swap(entries_);
        }
        if (taken.empty()) return;
        for (Entry& entry : taken) {
            if (entry.thread.get_id() == std::this_thread::get_id()) {
                entry.thread.detach();
            } else {
                entry.thread.join();
            }
        }
    }
}

}  // namespace runmat
