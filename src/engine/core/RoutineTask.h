#pragma once
// One started routine: its root coroutine frame, the innermost frame now
// suspended (the leaf, which may be a nested routine) and what it waits for.
// Owned by the RoutineScheduler; RoutineHandle holds it weakly.

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/Routine.h"

namespace eng {

class Behaviour;
class RoutineScheduler;

class RoutineTask {
  public:
    enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame, Until };

    RoutineTask(RoutineScheduler& scheduler, Behaviour* owner, Routine::Handle root)
        : scheduler_(&scheduler), owner_(owner), root_(root), leaf_(root) {}
    ~RoutineTask();

    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    Behaviour* owner() const { return owner_; }
    RoutineScheduler& scheduler() const { return *scheduler_; }

    void WaitSeconds(Routine::Handle leaf, double seconds);
    void WaitNextFrame(Routine::Handle leaf);
    void WaitEndOfFrame(Routine::Handle leaf);
    void WaitUntil(Routine::Handle leaf, std::function<bool()> predicate);

    // Marks the routine stopped; its frames are destroyed as soon as none of
    // them is executing.
    void Stop();
    void Fail();

  private:
    friend class RoutineScheduler;
    friend struct Routine::FinalAwaiter;
    friend class Routine;

    void Resume();
    void DestroyFrames();

    RoutineScheduler* scheduler_;
    Behaviour* owner_;
    Routine::Handle root_;
    std::coroutine_handle<> leaf_;
    WaitKind wait_ = WaitKind::None;
    double due_ = 0.0;
    std::int64_t frame_ = 0;
    std::function<bool()> predicate_;
    int executing_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
    // Set by an awaiter that handed control to leaf_ (ENG_ROUTINE_TRAMPOLINE).
    bool transfer_ = false;
};

}  // namespace eng
