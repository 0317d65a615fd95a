#pragma once
// A listener list wired by the scene (a button's onClick, a toggle's
// onValueChanged). A listener may be bound to a target object; when that
// object has been destroyed the listener is skipped, as a missing listener is.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

template <class... Args>
class ListenerList {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        entries_.push_back({Ref<Object>(), false, std::move(listener)});
    }
    void AddListener(Object* target, Listener listener) {
        entries_.push_back({Ref<Object>(target), target != nullptr, std::move(listener)});
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;  // listeners may rewire the list
        for (auto& entry : snapshot) {
            if (!entry.fn) continue;
            if (entry.bound && !entry.target) continue;
            entry.fn(args...);
        }
    }

  private:
    struct Entry {
        Ref<Object> target;
        bool bound;
        Listener fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
