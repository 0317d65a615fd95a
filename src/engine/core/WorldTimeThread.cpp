#include "engine/core/WorldTimeThread.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace eng {

void WorldTimeThread::At(double time, std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(Key{time, nextSequence_++}, std::move(task));
    }
    wake_.notify_all();
}

void WorldTimeThread::After(double seconds, std::function<void()> task) {
    At(now() + seconds, std::move(task));
}

double WorldTimeThread::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

#if defined(__EMSCRIPTEN__)

// A page has one thread unless its host sends cross-origin isolation headers,
// which a plain static host does not: the tasks run on the main thread, inside
// AdvanceTo, in the same order and at the same world times.
WorldTimeThread::WorldTimeThread() = default;

WorldTimeThread::~WorldTimeThread() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    tasks_.clear();
}

void WorldTimeThread::AdvanceTo(double time) {
    std::unique_lock lock(mutex_);
    now_ = std::max(now_, time);
    if (running_) return;
    running_ = true;
    while (!stop_ && HasDueTask()) {
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        task = nullptr;
        lock.lock();
    }
    running_ = false;
}

void WorldTimeThread::Run() {}

#else

WorldTimeThread::WorldTimeThread() : worker_([this] { Run(); }) {}

WorldTimeThread::~WorldTimeThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void WorldTimeThread::AdvanceTo(double time) {
    std::unique_lock lock(mutex_);
    now_ = std::max(now_, time);
    if (!HasDueTask() && !running_) return;
    wake_.notify_all();
    idle_.wait(lock, [this] { return !running_ && !HasDueTask(); });
}

void WorldTimeThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || HasDueTask(); });
        if (stop_) return;
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        running_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        task = nullptr;  // whatever it captured goes before the main thread is let go
        lock.lock();
        running_ = false;
        if (!HasDueTask()) idle_.notify_all();
    }
}

#endif

}  // namespace eng
