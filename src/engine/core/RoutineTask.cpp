/*
 * Holds one routine's wait and drives its frames. The Wait functions record the suspended leaf and
 * its condition, the scheduler reads these to decide when to call Resume, and Resume continues the
 * leaf. Stop and Resume destroy the frames once executing_ is zero, so a routine that stops itself
 * runs on until it next suspends or ends.
 */
#include "engine/core/RoutineTask.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace eng {

RoutineTask::~RoutineTask() {
    DestroyFrames();
}

void RoutineTask::WaitSeconds(Routine::Handle leaf, double seconds) {
    leaf_ = leaf;
    wait_ = WaitKind::Seconds;
    due_ = scheduler_->time().time + seconds;
    frame_ = scheduler_->time().frameCount;
}

void RoutineTask::WaitNextFrame(Routine::Handle leaf) {
    leaf_ = leaf;
    wait_ = WaitKind::NextFrame;
    frame_ = scheduler_->time().frameCount;
}

void RoutineTask::WaitEndOfFrame(Routine::Handle leaf) {
    leaf_ = leaf;
    wait_ = WaitKind::EndOfFrame;
    frame_ = scheduler_->time().frameCount;
}

void RoutineTask::WaitUntil(Routine::Handle leaf, std::function<bool()> predicate) {
    leaf_ = leaf;
    wait_ = WaitKind::Until;
    predicate_ = std::move(predicate);
}

void RoutineTask::Stop() {
    if (stopped_) return;
    stopped_ = true;
    wait_ = WaitKind::None;
    scheduler_->dirty_ = true;
    if (executing_ == 0) DestroyFrames();
}

void RoutineTask::Fail() {
    Stop();
}

void RoutineTask::Resume() {
    if (finished_ || stopped_ || !leaf_) return;
    // Cleared first, because the coroutine may record its next wait before resume returns.
    wait_ = WaitKind::None;
    ++executing_;
    leaf_.resume();
#if ENG_ROUTINE_TRAMPOLINE
    // An awaiter that passed control to a nested routine, or back to its
    // parent, left the next coroutine in leaf_.
    while (transfer_) {
        transfer_ = false;
        leaf_.resume();
    }
#endif
    --executing_;
    // The leaf may be a nested routine, so the root decides whether the task has finished.
    if (root_ && root_.done()) finished_ = true;
    if ((finished_ || stopped_) && executing_ == 0) {
        DestroyFrames();
        scheduler_->dirty_ = true;
    }
}

void RoutineTask::DestroyFrames() {
    predicate_ = nullptr;
    leaf_ = {};
    if (!root_) return;
    // Destroying the root destroys the nested routines it awaits.
    auto root = std::exchange(root_, {});
    // root_ is already empty here, so a Stop called from a local's destructor does not destroy the
    // frame twice.
    root.destroy();
}

}  // namespace eng
