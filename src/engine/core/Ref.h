#pragma once
// A weak reference to a scene object or component. It tests false once the
// World has removed its target (the end of the frame of Destroy), so code that
// holds references across frames never touches a freed object.

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) token_ = static_cast<const Object*>(target)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    explicit operator bool() const { return target_ && token_->alive; }
    T* get() const { return *this ? target_ : nullptr; }
    T* operator->() const {
        assert(*this && "dereferencing a Ref whose object was destroyed");
        return target_;
    }
    T& operator*() const { return *operator->(); }

    // Identity, valid even after destruction (compares the original target).
    bool operator==(const Ref& other) const { return target_ == other.target_; }
    bool operator==(const T* other) const { return get() == other; }

    void Reset() {
        target_ = nullptr;
        token_.reset();
    }

  private:
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
