#pragma once
// Multicast event raised by code. Listeners may be added or removed while the
// event is being raised: a listener added during a raise is first called by
// the next raise; a listener removed during a raise is not called again.
// Connect() returns a Connection that disconnects itself when destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto fn = std::exchange(disconnect_, {})) fn();
    }
    // Keeps the listener for the life of the event.
    void Release() { disconnect_ = {}; }

  private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // Destroyed by one of its own listeners, the event leaves its state to
    // itself; the outermost raise frees it once the listeners are through.
    ~Event() {
        if (state_->raising > 0) state_->orphan = std::move(state_);
    }

    Id Add(Listener listener) {
        Id id = ++state_->nextId;
        state_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(listener)}));
        return id;
    }
    void Remove(Id id) { RemoveFrom(*state_, id); }
    // Like Add, with a handle that removes the listener when it goes away.
    [[nodiscard]] Connection Connect(Listener listener) {
        Id id = Add(std::move(listener));
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto state = weak.lock()) RemoveFrom(*state, id);
        });
    }
    void Clear() {
        for (auto& slot : state_->slots)
            Drop(*state_, *slot);
        CompactState(*state_);
    }
    bool empty() const {
        for (const auto& slot : state_->slots) {
            if (slot->id != 0) return false;
        }
        return true;
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& slot : state_->slots)
            n += slot->id != 0;
        return n;
    }

    // Each listener lives in a slot of its own that stays put while the
    // event is raised (removal only marks it), so the list may grow under a
    // running listener without moving it, and nothing is copied per call.
    // An event nobody listens to returns before setting up the raise, so a
    // caller need not ask empty() first.
    void Raise(Args... args) {
        State& state = *state_;
        const std::size_t count = state.slots.size();
        if (count == 0) return;
        const RaiseScope scope(state);
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = *state.slots[i];
            if (slot.id != 0) slot.fn(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

  private:
    struct Slot {
        Id id;
        Listener fn;
    };
    struct State {
        std::vector<std::unique_ptr<Slot>> slots;
        Id nextId = 0;
        int raising = 0;
        std::size_t removed = 0;        // slots marked but not yet erased
        std::shared_ptr<State> orphan;  // the state itself, once its event is gone
    };

    // The extent of a raise, a listener's exception included: the list
    // settles once the last raise is over, and a state whose event went
    // away during the raises is freed then.
    struct RaiseScope {
        State& state;
        explicit RaiseScope(State& s) : state(s) { ++state.raising; }
        ~RaiseScope() {
            if (--state.raising > 0) return;
            CompactState(state);
            if (!state.orphan) return;
            // The last owner, moved out first: the state goes with it.
            const std::shared_ptr<State> last = std::move(state.orphan);
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
    };

    static void Drop(State& state, Slot& slot) {
        if (slot.id == 0) return;
        slot.id = 0;
        ++state.removed;
    }
    static void RemoveFrom(State& state, Id id) {
        for (auto& slot : state.slots) {
            if (slot->id == id) Drop(state, *slot);
        }
        CompactState(state);
    }
    static void CompactState(State& state) {
        if (state.raising > 0 || state.removed == 0) return;
        state.removed = 0;
        std::erase_if(state.slots, [](const std::unique_ptr<Slot>& s) { return s->id == 0; });
    }

    std::shared_ptr<State> state_;
};

}  // namespace eng
