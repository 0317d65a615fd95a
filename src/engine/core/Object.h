#pragma once
// Base of everything a Ref<T> can point at (scene objects and components).
// The life token is shared with every Ref; the World clears it when the
// object is really removed, at the end of the frame of its Destroy.

#include <memory>

namespace eng {

struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // True from the Destroy call until removal; the object still works meanwhile.
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class World;
    std::shared_ptr<LifeToken> token_;
    bool destroyRequested_ = false;
};

}  // namespace eng
