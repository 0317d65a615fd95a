/*
 * Takes one advert from load to close by queueing tasks on the shared core's thread. Load and Show
 * run on the caller's thread and read the core's settings; the queued tasks hold the shared State
 * and copied values, through which Raise reaches the listener. Show needs a finished load and
 * clears the loaded flag, so one load gives one showing.
 */
#include "engine/platform/SimulatedRewardedAd.h"

#include <stdexcept>

namespace eng {

SimulatedRewardedAd::SimulatedRewardedAd(std::shared_ptr<SimulatedAdCore> core,
                                         std::string adUnitId)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

SimulatedRewardedAd::~SimulatedRewardedAd() {
    // Queued tasks keep the state alive through their own shared_ptr; this flag makes Raise drop
    // their events.
    state_->gone.store(true);
}

template <class Pick, class... Args>
void SimulatedRewardedAd::Raise(const std::shared_ptr<State>& state, Pick pick,
                                const Args&... args) {
    if (state->gone.load()) return;
    // The listener is copied under the lock and called after its release, so an event may itself
    // call SetListener without deadlocking on the mutex.
    Listener copy;
    {
        std::lock_guard lock(state->mutex);
        copy = state->listener;
    }
    auto& event = pick(copy);
    if (event) event(args...);
}

void SimulatedRewardedAd::SetListener(Listener listener) {
    std::lock_guard lock(state_->mutex);
    state_->listener = std::move(listener);
}

// An advert loads once; after a failure the game creates a new one.
void SimulatedRewardedAd::Load(const AdRequest&) {
    if (loading_) return;
    loading_ = true;
    SimulatedAdCore& core = *core_;
    const SimulatedAdSettings& s = core.settings;
    ++core.loads;
    // Taking the forced failure also empties it, so it hits a single load, which still counts.
    // With failEveryNthLoad at 3, loads 3, 6 and 9 fail, counted over all adverts that share the
    // core.
    std::optional<AdError> failure = std::exchange(core.failNextLoad, std::nullopt);
    if (!failure && s.failEveryNthLoad > 0 && core.loads % s.failEveryNthLoad == 0)
        failure = s.everyNthError;
    // The distribution requires its lower bound not to exceed the upper, so a range of 3 to 2
    // becomes 3 to 3. Failing loads draw a time too.
    std::uniform_real_distribution<double> draw(s.minLoadSeconds,
                                                std::max(s.minLoadSeconds, s.maxLoadSeconds));
    const double seconds = draw(core.random);
    // The task holds the state, not the advert: the advert may be gone when it runs.
    core.thread.After(seconds, [state = state_, failure] {
        if (failure) {
            Raise(
                state, [](Listener & l) -> auto& { return l.failedToLoad; }, *failure);
            return;
        }
        state->loaded.store(true);
        Raise(
            state, [](Listener & l) -> auto& { return l.loaded; });
    });
}

void SimulatedRewardedAd::Show() {
    SimulatedAdCore& core = *core_;
    if (!IsLoaded()) throw std::logic_error("the rewarded advert is not loaded");
    if (core.world == nullptr) throw std::logic_error("the advertising SDK has no screen");
    if (core.overlay) throw std::logic_error("another advert is being shown");
    state_->loaded.store(false);
    auto state = state_;
    auto reward = core.settings.reward;
    // The callbacks hold the core weakly, so they do not prolong its life and do nothing once it
    // is gone.
    std::weak_ptr<SimulatedAdCore> weakCore = core_;
    core.overlay = AdOverlay::Open(
        *core.world, core.settings,
        [weakCore, state, reward] {
            if (auto c = weakCore.lock())
                c->thread.After(0.0, [state, reward] {
                    Raise(
                        state, [](Listener & l) -> auto& { return l.earnedReward; }, reward);
                });
        },
        [weakCore, state] {
            auto c = weakCore.lock();
            if (!c) return;
            // Empties the slot before the closed event is queued, so that Show's overlay check no
            // longer refuses another advert when the event arrives.
            c->overlay.Reset();
            c->thread.After(0.0, [state] {
                Raise(
                    state, [](Listener & l) -> auto& { return l.closed; });
            });
        });
}

}  // namespace eng
