/*
 * Runs queued jobs slice by slice, on a thread of its own or inside Pump. Post queues a job and,
 * in Thread mode, starts the thread at the first one; Run or Pump then takes jobs from the front.
 * The mutex guards the queue and both flags but is released while a slice runs, so posting does
 * not wait for one.
 */
#include "engine/core/BackgroundWorker.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {

namespace {

// A job that throws is over; the worker goes on with the next.
bool RunSlice(BackgroundWorker::Job& job) {
    try {
        return job();
    } catch (const std::exception& e) {
        Log::Exception(e);
        return true;
    }
}

}  // namespace

BackgroundWorker::Mode BackgroundWorker::DefaultMode() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return Mode::Pumped;
#else
    return Mode::Thread;
#endif
}

BackgroundWorker::BackgroundWorker(Mode mode) : mode_(mode) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that Run cannot miss it between testing its condition and going to
        // sleep. The loop in Run sees it after the current slice.
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundWorker::Post(Job job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (mode_ == Mode::Thread && !worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundWorker::Pump(int slices) {
    if (mode_ != Mode::Pumped) return;
    for (int i = 0; i < slices; ++i) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // The job is out of the queue while it runs, so this flag is what keeps idle() false.
            busy_ = true;
        }
        const bool done = RunSlice(job);
        std::lock_guard lock(mutex_);
        busy_ = false;
        // Back to the front, so an unfinished job goes on before later ones.
        if (!done) jobs_.push_front(std::move(job));
    }
}

bool BackgroundWorker::idle() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && !busy_;
}

void BackgroundWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        bool done = false;
        // With stop_ set, an unfinished job is abandoned between slices.
        while (!done && !stop_) {
            lock.unlock();
            done = RunSlice(job);
            lock.lock();
        }
        job = nullptr;  // what it captured goes before idle() says so
        busy_ = false;
    }
}

}  // namespace eng
