#pragma once
// A node of the scene: name, active flag, layer, tag, one Transform (first
// component, possibly a subclass such as a RectTransform) and an ordered list
// of components. The World owns every SceneObject; create them with
// World::CreateObject or World::Instantiate and remove them with
// World::Destroy. activeInHierarchy is the own flag and every parent's.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
class Transform;
class World;

class SceneObject final : public Object {
  public:
    ~SceneObject() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    // The template this object was instantiated from ("" when made by hand).
    const std::string& templatePath() const { return templatePath_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* hit = dynamic_cast<T*>(c.get()); hit && !IsRemoved(c.get())) return hit;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* hit = GetComponent<T>()) return hit;
        for (std::size_t i = 0; i < ChildCount(); ++i) {
            if (auto* hit = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return hit;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), so a caller that keeps the list
    // between frames allocates only when it grows.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->Parent()) {
            if (auto* hit = o->GetComponent<T>()) return hit;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    SceneObject* Parent() const;
    std::size_t ChildCount() const;
    SceneObject* ChildAt(std::size_t index) const;

  private:
    friend class World;
    friend class Transform;
    SceneObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    static bool IsRemoved(const Component* c);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* hit = dynamic_cast<T*>(c.get()); hit && !IsRemoved(c.get()))
                out.push_back(hit);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (std::size_t i = 0; i < ChildCount(); ++i)
            ChildAt(i)->CollectInChildren(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templatePath_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the world
    std::uint64_t refreshedIn_ = 0;   // World::refreshPass_ when last refreshed
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldIndex_ = 0;
};

}  // namespace eng
