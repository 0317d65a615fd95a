#pragma once
// Owns every SceneObject of a scene and runs the frame:
//   1. systems' BeginFrame (platform events, application pause)
//   2. fixed steps while the accumulator holds fixedDeltaTime (at most
//      maxFixedStepsPerFrame, the rest is dropped): every FixedUpdate, then
//      the systems' FixedStep (one physics step and its callbacks)
//   3. Start for behaviours that have not started; every Update
//   4. routines waiting for the next frame, a time or a condition
//   5. systems' Animate (tweens, animators, particles); every LateUpdate
//   6. systems' Render
//   7. routines waiting for the end of the frame
//   8. objects and components destroyed this frame are removed
// Destroy takes effect at step 8: until then the object works; afterwards
// every Ref to it tests false. Never holds a collection while changing it:
// removals are marked and swept.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"

namespace eng {

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    template <class TTransform>
    SceneObject* CreateObjectWith(std::string name, Transform* parent = nullptr) {
        return CreateObjectImpl(std::move(name), parent, std::make_unique<TTransform>());
    }
    // A fresh tree from a template; nullptr for none.
    SceneObject* Instantiate(const Template* source, Transform* parent = nullptr);
    SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    // Rebuilds a live object from its template, then copies its name, active
    // flag and local pose. nullptr (and an error in the log) when the object
    // was not made from a template.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Removes at once; for teardown and tests, never from inside a callback
    // of the object itself.
    void DestroyImmediate(SceneObject* object);

    // Active objects only. A name with '/' is a path from a root.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots_) {
            if (auto* hit = root->gameObject().GetComponentInChildren<T>(includeInactive))
                return hit;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_) {
            auto part = root->gameObject().GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    const std::vector<Transform*>& roots() const { return roots_; }
    // Moves on whenever an object or component joins or leaves the scene,
    // changes parent, or is activated, deactivated, enabled or disabled, so
    // a system that keeps what it found in the scene knows when to look again.
    std::uint64_t structureVersion() const { return structureVersion_; }
    std::size_t objectCount() const { return objects_.size(); }

    // --- frame ---
    void Step(double frameSeconds);
    // Headless: n frames of the fixed frame time.
    void RunFrames(int frames);
    void SetFixedFrameTime(double seconds);
    double fixedFrameTime() const { return fixedFrameTime_; }
    void SetMaxFixedStepsPerFrame(int steps);

    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // --- services ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Resources& resources() { return resources_; }
    Layers& layers() { return layers_; }
    RoutineScheduler& routines() { return routines_; }

    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = system.get();
        systems_.push_back({std::type_index(typeid(T)), std::move(system)});
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& entry : systems_) {
            if (entry.type == std::type_index(typeid(T)))
                return static_cast<T*>(entry.system.get());
        }
        for (const auto& entry : systems_) {
            if (auto* hit = dynamic_cast<T*>(entry.system.get())) return hit;
        }
        return nullptr;
    }

    // While building a template: Awake/OnEnable wait until the outermost
    // build ends, so builders can set fields first.
    class BuildScope {
      public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    SceneObject* CreateObjectImpl(std::string name, Transform* parent,
                                  std::unique_ptr<Transform> transform);
    void OnComponentAttached(Component& component);
    void OnParentChanged(SceneObject& object);
    void OnActiveChanged(SceneObject& object);
    void OnEnabledChanged(Behaviour& behaviour);

    void RefreshSubtree(SceneObject& root);
    void Reconcile(Component& component);
    void TurnOff(Behaviour& b);
    template <class Fn>
    void ForEachActiveBehaviour(Fn&& fn);
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void RunLoop(Behaviour::Loop loop);
    void RunStarts();
    void FixedSteps();
    void RemoveDestroyed();
    void RemoveNow(SceneObject& object);
    void RemoveComponentNow(Component& component);
    void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
    void CompactLoops();

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };

    Time time_;
    Resources resources_;
    Layers layers_;
    RoutineScheduler routines_;
    std::vector<SystemEntry> systems_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Behaviour*> loops_[Behaviour::kLoopCount];
    bool loopsDirty_ = false;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> builtRoots_;
    // Bumped at the end of each build; an object refreshed since is marked
    // with it (SceneObject::refreshedIn_).
    std::uint64_t refreshPass_ = 0;

    std::uint64_t structureVersion_ = 0;
    double accumulator_ = 0.0;
    double fixedFrameTime_ = 1.0 / 60.0;
    int maxFixedSteps_ = 8;
    bool tearingDown_ = false;
};

}  // namespace eng
