/*
 * Connects coroutine suspension to the RoutineTask that drives it. Awaiting a nested routine gives
 * the child its parent's task and remembers the parent as the continuation; when the child ends,
 * its final awaiter makes the parent the leaf again. The wait awaiters pass their handle to the
 * task, so a routine must have one before it awaits them.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineTask.h"

namespace eng {

#if ENG_ROUTINE_TRAMPOLINE

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& promise = h.promise();
    RoutineTask* task = promise.task;
    if (promise.continuation) {
        // Without a task there is no Resume loop to pick up the parent, so it is resumed from
        // here.
        if (!task) {
            promise.continuation.resume();
            return;
        }
        // A failed child does not hand control back to its parent.
        if (task->stopped()) return;
        task->leaf_ = promise.continuation;
        task->transfer_ = true;
        return;
    }
    if (task) task->finished_ = true;
}

#else

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& promise = h.promise();
    RoutineTask* task = promise.task;
    if (promise.continuation) {
        // A failed child does not hand control back to its parent.
        if (task && task->stopped()) return std::noop_coroutine();
        if (task) task->leaf_ = promise.continuation;
        return promise.continuation;
    }
    if (task) task->finished_ = true;
    // Nothing is left to run, so control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

#endif

// Runs inside the coroutine's catch handler, so the bare throw rethrows the current exception to
// sort it by type.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Exception("a routine threw a non-standard exception");
    }
    // Final suspension follows, and its awaiter must already find the task stopped, or the parent
    // would carry on as if the child had succeeded.
    if (task) task->Fail();
}

#if ENG_ROUTINE_TRAMPOLINE

void Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (!child.task) {
        handle_.resume();
        return;
    }
    child.task->leaf_ = handle_;
    child.task->transfer_ = true;
}

#else

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf_ = handle_;
    return handle_;
}

#endif

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().task->WaitSeconds(h, seconds);
}
void WaitNextFrame::await_suspend(Routine::Handle h) const {
    h.promise().task->WaitNextFrame(h);
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().task->WaitEndOfFrame(h);
}
void WaitPredicate::await_suspend(Routine::Handle h) {
    h.promise().task->WaitUntil(h, std::move(predicate));
}

// The lock fails once the task has been freed, which counts as not running.
bool RoutineHandle::running() const {
    auto task = task_.lock();
    return task && !task->finished() && !task->stopped();
}

}  // namespace eng
