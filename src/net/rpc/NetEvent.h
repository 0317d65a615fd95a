#pragma once
// A multicast event that may be raised on any thread. Subscribers connect a
// handler and keep the returned Connection; destroying or disconnecting it
// removes the handler and waits for a call in progress on another thread,
// so a destroyed subscriber is never called. Raise calls handlers in
// connection order, outside the event's own lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace runmat {

template <class... Args>
class NetEvent {
    struct Slot {
        std::recursive_mutex calling;
        std::function<void(Args...)> handler;
        bool connected = true;
    };
    struct Slots {
        std::mutex lock;
        std::vector<std::shared_ptr<Slot>> slots;
    };

  public:
    class Connection {
      public:
        Connection() = default;
        Connection(std::weak_ptr<Slots> slots, std::shared_ptr<Slot> slot)
            : slots_(std::move(slots)), slot_(std::move(slot)) {}
        Connection(Connection&& other) noexcept = default;
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                slots_ = std::move(other.slots_);
                slot_ = std::move(other.slot_);
            }
            return *this;
        }
        ~Connection() { Disconnect(); }

        void Disconnect() {
            if (!slot_) return;
            {
                std::lock_guard calling(slot_->calling);
                slot_->connected = false;
            }
            if (auto slots = slots_.lock()) {
                std::lock_guard guard(slots->lock);
                std::erase(slots->slots, slot_);
            }
            slot_.reset();
        }

      private:
        std::weak_ptr<Slots> slots_;
        std::shared_ptr<Slot> slot_;
    };

    [[nodiscard]] Connection Connect(std::function<void(Args...)> handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        std::lock_guard guard(slots_->lock);
        slots_->slots.push_back(slot);
        return Connection(slots_, slot);
    }

    bool HasSubscribers() const {
        std::lock_guard guard(slots_->lock);
        return !slots_->slots.empty();
    }

    void Raise(const Args&... args) const {
        std::vector<std::shared_ptr<Slot>> current;
        {
            std::lock_guard guard(slots_->lock);
            current = slots_->slots;
        }
        for (const auto& slot : current) {
            std::lock_guard calling(slot->calling);
            if (slot->connected) slot->handler(args...);
        }
    }

  private:
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace runmat
