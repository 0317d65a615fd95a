#pragma once
// Base of everything a Ref<T> can point at (scene objects and components).
// The life token is shared with every Ref; the World clears it when the
// object is really removed, at the end of the frame of its Destroy.

#include <atomic>
#include <memory>

namespace eng {

struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object() : token_(std::make_shared<LifeToken>()), instanceId_(NextInstanceId()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // True from the Destroy call until removal; the object still works meanwhile.
    bool destroyRequested() const { return destroyRequested_; }
    // Unique for the life of the process, never 0.
    int GetInstanceID() const { return instanceId_; }

  private:
    friend class World;
    static int NextInstanceId() {
        static std::atomic<int> next{0};
        return ++next;
    }
    std::shared_ptr<LifeToken> token_;
    int instanceId_;
    bool destroyRequested_ = false;
};

}  // namespace eng
