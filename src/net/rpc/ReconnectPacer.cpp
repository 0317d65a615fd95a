/*
 * Runs a callback after a randomised, doubling delay, one wait at a time. The timer's handler
 * co-owns State, so it can complete after the pacer is gone and still find the lock and flags it
 * checks. The callback runs under the same lock the methods take, so it must not call the pacer
 * back on its own thread: std::mutex is not recursive.
 */
#include "net/rpc/ReconnectPacer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <random>

#include <asio/steady_timer.hpp>

#include "net/transport/IoThreads.h"

namespace runmat {

struct ReconnectPacer::State {
    // The minimum is at least 1 ms because doubling 0 would stay 0. maxDelay reads the member
    // minDelay, which must therefore stay declared before it.
    State(std::chrono::milliseconds minDelay_, std::chrono::milliseconds maxDelay_,
          std::function<void()> attempt_)
        : minDelay(std::max(minDelay_, std::chrono::milliseconds(1))),
          maxDelay(std::max(maxDelay_, minDelay)),
          attempt(std::move(attempt_)),
          timer(IoThreads::Context()),
          random(std::random_device()()) {}

    const std::chrono::milliseconds minDelay;
    const std::chrono::milliseconds maxDelay;
    const std::function<void()> attempt;

    // Held while the attempt runs, so Stop and the destructor wait for it.
    mutable std::mutex lock;
    asio::steady_timer timer;
    std::minstd_rand random;
    std::chrono::milliseconds nextDelay{0};
    // Counts schedules and cancellations: a wait that completes after it was
    // cancelled, or after a newer one was scheduled, does nothing.
    std::uint64_t generation = 0;
    bool scheduled = false;
    bool stopped = false;
    bool alive = true;
};

ReconnectPacer::ReconnectPacer(std::chrono::milliseconds minDelay,
                               std::chrono::milliseconds maxDelay, std::function<void()> attempt)
    : state_(std::make_shared<State>(minDelay, maxDelay, std::move(attempt))) {
    state_->nextDelay = state_->minDelay;
}

ReconnectPacer::~ReconnectPacer() {
    std::lock_guard guard(state_->lock);
    state_->alive = false;
    ++state_->generation;
    state_->timer.cancel();
}

bool ReconnectPacer::Schedule() {
    State& state = *state_;
    std::lock_guard guard(state.lock);
    if (state.scheduled || state.stopped || !state.alive) return false;
    // Draws from the upper half of nextDelay, both ends included. With a minimum of 1000 ms and a
    // maximum of 8000 the ranges are 500 to 1000, 1000 to 2000, 2000 to 4000, then 4000 to 8000
    // from there on.
    const auto full = state.nextDelay.count();
    const auto delay = std::chrono::milliseconds(
        std::uniform_int_distribution<std::int64_t>(full - full / 2, full)(state.random));
    state.nextDelay = std::min(state.nextDelay * 2, state.maxDelay);
    state.scheduled = true;
    state.timer.expires_after(delay);
    state.timer.async_wait(
        [shared = state_, generation = ++state.generation](const std::error_code& error) {
            std::lock_guard guard(shared->lock);
            // Cancelling cannot recall a handler that is already queued with success, so the error
            // alone does not tell and the generation is compared too.
            if (error || generation != shared->generation) return;
            shared->scheduled = false;
            if (shared->stopped || !shared->alive) return;
            shared->attempt();
        });
    return true;
}

void ReconnectPacer::ResetDelay() {
    std::lock_guard guard(state_->lock);
    state_->nextDelay = state_->minDelay;
}

void ReconnectPacer::Stop() {
    std::lock_guard guard(state_->lock);
    state_->stopped = true;
    state_->scheduled = false;
    ++state_->generation;
    state_->timer.cancel();
}

void ReconnectPacer::Resume() {
    std::lock_guard guard(state_->lock);
    state_->stopped = false;
}

bool ReconnectPacer::Stopped() const {
    std::lock_guard guard(state_->lock);
    return state_->stopped;
}

}  // namespace runmat
