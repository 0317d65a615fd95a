#pragma once
// A worker thread whose tasks run when a clock that the main thread drives
// reaches their time: simulated SDKs raise their events on it in the world's
// time, so a headless run plays a 15 s advert in 15 s of frames, not of wall
// time, and the same frames always see the same events. AdvanceTo publishes
// the clock and returns once every task due by then has run on the worker.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {

class WorldTimeThread {
  public:
    WorldTimeThread();
    // Drops the tasks not yet due and joins the worker.
    ~WorldTimeThread();
    WorldTimeThread(const WorldTimeThread&) = delete;
    WorldTimeThread& operator=(const WorldTimeThread&) = delete;

    // Any thread, tasks included. Tasks due at the same time run in the order they came.
    void At(double time, std::function<void()> task);
    void After(double seconds, std::function<void()> task);
    // The clock only moves forward. Main thread; never from a task (it waits for them).
    void AdvanceTo(double time);
    double now() const;
    bool OnWorker() const { return std::this_thread::get_id() == worker_.get_id(); }

  private:
    using Key = std::pair<double, std::uint64_t>;
    bool HasDueTask() const { return !tasks_.empty() && tasks_.begin()->first.first <= now_; }
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<Key, std::function<void()>> tasks_;
    std::uint64_t nextSequence_ = 0;
    double now_ = 0.0;
    bool running_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace eng
