/*
 * Starts routines, keeps their tasks and resumes those whose wait is over. Start runs a routine at
 * once up to its first wait; afterwards the two Resume calls sweep the list, each waking the kinds
 * of wait that belong to its point of the frame. Stopping leaves a task in the list, and Compact
 * removes it later.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineMemory.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Game time is summed frame by frame; a wait due at exactly 1.5 s must not
// miss the frame whose sum lands a hair below it.
constexpr double kTimeEpsilon = 1e-6;

// A throwing condition fails its task and counts as false, so Sweep does not resume it.
bool PredicateHolds(RoutineTask& task, const std::function<bool()>& predicate) {
    try {
        return predicate();
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Exception("a routine's wait condition threw a non-standard exception");
    }
    task.Fail();
    return false;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto task =
        std::allocate_shared<RoutineTask>(RoutineAllocator<RoutineTask>{}, *this, owner, handle);
    // Must come before Resume, since the first wait reaches the task through the promise.
    handle.promise().task = task.get();
    tasks_.push_back(task);
    task->Resume();
    return RoutineHandle(task);
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
    for (auto& task : tasks_) {
        if (task->owner() == owner) task->Stop();
    }
}

void RoutineScheduler::StopAll() {
    for (auto& task : tasks_)
        task->Stop();
    Compact();
}

void RoutineScheduler::ResumeAfterUpdate() {
    Sweep(false);
}
void RoutineScheduler::ResumeEndOfFrame() {
    Sweep(true);
}

std::size_t RoutineScheduler::liveCount() const {
    std::size_t n = 0;
    for (const auto& task : tasks_)
        n += !task->finished() && !task->stopped();
    return n;
}

void RoutineScheduler::Sweep(bool endOfFrame) {
    using Kind = RoutineTask::WaitKind;
    // Routines started during the sweep already ran to their first wait.
    const std::size_t count = tasks_.size();
    // Goes by index because a resumed routine may start others, and that push_back may reallocate
    // the list.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        switch (task.wait_) {
            case Kind::EndOfFrame:
                if (endOfFrame) task.Resume();
                break;
            case Kind::NextFrame:
                if (!endOfFrame && time_.frameCount > task.frame_) task.Resume();
                break;
            case Kind::Seconds:
                // With time 1.0 and a wait of 0.5, due_ is 1.5; a frame at 1.4999995 resumes it,
                // as the epsilon lifts it to 1.5000005. The frame check keeps a wait of zero from
                // ending in the frame that began it.
                if (!endOfFrame && time_.frameCount > task.frame_ &&
                    time_.time + kTimeEpsilon >= task.due_) {
                    task.Resume();
                }
                break;
            case Kind::Until:
                if (!endOfFrame && PredicateHolds(task, task.predicate_)) task.Resume();
                break;
            case Kind::None:
                break;
        }
    }
    if (dirty_) Compact();
}

void RoutineScheduler::Compact() {
    // A task stopped from within its own body is still inside Resume, so erasing it could free the
    // object under that call. Resume sets dirty_ again when it ends.
    std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& task) {
        return (task->finished() || task->stopped()) && task->executing_ == 0;
    });
    dirty_ = false;
}

}  // namespace eng
