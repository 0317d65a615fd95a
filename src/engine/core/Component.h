#pragma once
// A piece of behaviour or data attached to exactly one SceneObject, which owns
// it. The World calls Awake once, when the object is first active in the
// hierarchy, and OnDestroy when it is removed (only if Awake ran). Plain
// components have no per-frame entry points; Behaviour adds them.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class SceneObject;
class Transform;
class World;

class Component : public Object {
  public:
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnDestroy() {}

    bool awoken() const { return awoken_; }

  protected:
    // Called when Destroy is requested, before the end-of-frame removal, for
    // components that must leave a system at once (a rigid body leaves the
    // physics world immediately).
    virtual void OnDestroyRequested() {}

  private:
    friend class World;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    bool destroyed_ = false;  // OnDestroy has run
};

}  // namespace eng

#include "engine/core/SceneObject.h"

namespace eng {

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace eng
