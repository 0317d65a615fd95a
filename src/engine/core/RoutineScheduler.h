#pragma once
// Resumes the World's routines at the two points of the frame where they may
// wake: after Update (time, next-frame and predicate waits) and at the end of
// the frame. Tasks resume in the order they were started.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Behaviour;
class RoutineTask;
struct Time;

class RoutineScheduler {
  public:
    // Room for a race's routines up front: starting one grows no list.
    explicit RoutineScheduler(const Time& time) : time_(time) { tasks_.reserve(256); }
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void StopAllOf(const Behaviour* owner);
    void StopAll();

    void ResumeAfterUpdate();
    void ResumeEndOfFrame();
    std::size_t liveCount() const;

    const Time& time() const { return time_; }

  private:
    friend class RoutineTask;
    void Sweep(bool endOfFrame);
    void Compact();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    bool dirty_ = false;
};

}  // namespace eng
