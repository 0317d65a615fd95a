#pragma once
// One worker thread for long, low-priority jobs that must not hold up a frame
// (a music clip's synthesis). A job runs as a series of slices, so the worker
// stops between two slices when it is destroyed, and a build without threads
// (a web page has one) runs the same jobs a slice at a time on the main
// thread, in Pump. Jobs run one after another, in the order they came.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class BackgroundWorker {
  public:
    // Runs one slice of a job; true when the job is done.
    using Job = std::function<bool()>;
    enum class Mode { Thread, Pumped };
    // Pumped where the platform has no threads, else Thread.
    static Mode DefaultMode();

    explicit BackgroundWorker(Mode mode = DefaultMode());
    // Drops the jobs not started, lets a running slice end and joins.
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    Mode mode() const { return mode_; }
    // The thread starts with the first job, so a worker nobody uses costs none.
    void Post(Job job);
    // Main thread, once a frame: the Pumped form runs up to `slices` slices
    // here; the Thread form does nothing.
    void Pump(int slices = 1);
    // No job waiting or running.
    bool idle() const;

  private:
    void Run();

    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace eng
