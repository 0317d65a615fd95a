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

    Id Add(Listener listener) {
        Id id = ++state_->nextId;
        state_->slots.push_back({id, std::move(listener)});
        return id;
    }
    void Remove(Id id) {
        for (auto& slot : state_->slots) {
            if (slot.id == id) slot.id = 0;
        }
        Compact();
    }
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
            slot.id = 0;
        Compact();
    }
    bool empty() const {
        for (const auto& slot : state_->slots) {
            if (slot.id != 0) return false;
        }
        return true;
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& slot : state_->slots)
            n += slot.id != 0;
        return n;
    }

    void Raise(Args... args) {
        auto keep = state_;  // a listener may destroy the event's owner
        ++keep->raising;
        const std::size_t count = keep->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (keep->slots[i].id == 0) continue;
            auto fn = keep->slots[i].fn;  // the vector may grow under us
            fn(args...);
        }
        --keep->raising;
        CompactState(*keep);
    }
    void operator()(Args... args) { Raise(args...); }

  private:
    struct Slot {
        Id id;
        Listener fn;
    };
    struct State {
        std::vector<Slot> slots;
        Id nextId = 0;
        int raising = 0;
    };

    static void RemoveFrom(State& state, Id id) {
        for (auto& slot : state.slots) {
            if (slot.id == id) slot.id = 0;
        }
        CompactState(state);
    }
    static void CompactState(State& state) {
        if (state.raising > 0) return;
        std::erase_if(state.slots, [](const Slot& s) { return s.id == 0; });
    }
    void Compact() { CompactState(*state_); }

    std::shared_ptr<State> state_;
};

}  // namespace eng
