#pragma once
// Routines: behaviour that spans frames, written as C++20 coroutines.
//
//   Routine Blink(float seconds) {
//       co_await Wait(seconds);      // game time; resumes in the first frame that reaches it
//       co_await NextFrame();        // exactly one frame later
//       co_await EndOfFrame();       // after rendering, this frame
//       co_await WaitUntil([&] { return ready; });
//       co_await Other();            // a nested routine, run to completion
//   }
//   RoutineHandle h = StartRoutine(Blink(1.5f));
//
// A routine runs synchronously until its first suspension when started. The
// World's RoutineScheduler resumes it; stopping destroys its frame (and the
// frames of the routines it awaits). A routine whose behaviour's object is
// deactivated or destroyed is stopped. Never keep a raw pointer across a
// suspension without re-checking its Ref.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/RoutineMemory.h"

// An awaiter that hands control to another coroutine returns that coroutine
// (symmetric transfer), which needs a guaranteed tail call. WebAssembly here
// has none (its tail-call feature miscompiles), so the web build hands over
// through RoutineTask::Resume instead: the awaiter records the next coroutine
// in the task and returns, and Resume resumes it.
#if defined(__EMSCRIPTEN__) && !defined(ENG_ROUTINE_TRAMPOLINE)
#define ENG_ROUTINE_TRAMPOLINE 1
#endif

namespace eng {

class RoutineTask;

#if ENG_ROUTINE_TRAMPOLINE
using RoutineTransfer = void;
#else
using RoutineTransfer = std::coroutine_handle<>;
#endif

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        RoutineTransfer await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();
        // Frames come from RoutineMemory: a routine started mid-race reuses
        // the frame of one that ended.
        static void* operator new(std::size_t size) { return RoutineMemory::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineMemory::Release(frame, size);
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await of a nested routine: the child runs inside the same task.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    RoutineTransfer await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. Each records what the task waits for; the scheduler resumes it.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitPredicate {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSeconds Wait(double seconds) {
    return WaitSeconds{seconds};
}
inline WaitNextFrame NextFrame() {
    return {};
}
inline WaitEndOfFrame EndOfFrame() {
    return {};
}
inline WaitPredicate WaitUntil(std::function<bool()> predicate) {
    return WaitPredicate{std::move(predicate)};
}

// A handle to a started routine. It tests true while the routine runs.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineTask> lock() const { return task_.lock(); }

  private:
    std::weak_ptr<RoutineTask> task_;
};

}  // namespace eng
