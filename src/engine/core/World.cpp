#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {

namespace {

// By index: a system may add another on demand while the systems are walked
// (the UI's event system on the first pointer event), which moves the vector.
template <class Entries, class F>
void ForEachSystem(Entries& systems, F&& f) {
    for (std::size_t i = 0; i < systems.size(); ++i)
        f(*systems[i].system);
}

// Keeps a throwing callback from cutting short the bookkeeping around it: the error is logged
// under the callback's name and the caller carries on.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        Log::Exception(std::string(what) + ": " + error.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": non-standard exception");
    }
}

}  // namespace

World::World() : routines_(time_) {}

World::~World() {
    // From here on Reconcile does nothing, so no Awake or OnEnable runs while the objects go. The
    // systems are cleared last, so they still exist during OnDisable and OnDestroy.
    tearingDown_ = true;
    routines_.StopAll();
    while (!roots_.empty())
        RemoveNow(roots_.back()->gameObject());
    systems_.clear();
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    return CreateObjectImpl(std::move(name), parent, std::make_unique<Transform>());
}

SceneObject* World::CreateObjectImpl(std::string name, Transform* parent,
                                     std::unique_ptr<Transform> transform) {
    ++structureVersion_;
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    // The object's position in objects_, which lets RemoveNow find the owning pointer without a
    // search.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));

    Transform* t = transform.get();
    t->owner_ = raw;
    // Counting the Transform as awoken means Reconcile skips its Awake, while removal still calls
    // its OnDestroy.
    t->awoken_ = true;
    raw->transform_ = t;
    // Going in first puts the Transform at index 0, which the freeing loop in RemoveNow relies on
    // to drop it last.
    raw->components_.push_back(std::move(transform));

    t->parent_ = parent;
    if (parent) {
        parent->children_.push_back(t);
    } else {
        roots_.push_back(t);
    }
    raw->activeInHierarchy_ =
        raw->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    // Each object made during a build is listed, not just the outer root. Repeats cost only a
    // second look, as Reconcile fires callbacks only on a difference.
    if (buildDepth_ > 0) builtRoots_.emplace_back(raw);
    return raw;
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    auto built = std::move(world_.builtRoots_);
    world_.builtRoots_.clear();
    // The list names an object once for itself and once per component, and a
    // root's refresh covers its subtree. Once refreshed an object stays
    // settled: nothing is being built any more, so whatever a callback
    // changes is reconciled at once.
    const std::uint64_t pass = ++world_.refreshPass_;
    for (auto& ref : built) {
        SceneObject* object = ref.get();
        if (object && object->refreshedIn_ != pass) world_.RefreshSubtree(*object);
    }
}

SceneObject* World::Instantiate(const Template* source, Transform* parent) {
    if (!source || !source->build) return nullptr;
    SceneObject* root = nullptr;
    {
        // The inner block closes the scope before the return, so outside any other build the
        // caller receives a tree whose Awake and OnEnable calls are done. The template path is set
        // before they run.
        BuildScope scope(*this);
        root = source->build(*this, parent);
        if (root) root->templatePath_ = source->path;
    }
    return root;
}

SceneObject* World::Instantiate(std::string_view path, Transform* parent) {
    return Instantiate(resources_.LoadTemplate(path), parent);
}

// Builds the template afresh and carries over only the original's name, local pose, scale and own
// active flag; other changes made to the original since it was built are not copied.
SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    const Template* source = resources_.LoadTemplate(original.templatePath());
    if (!source) {
        Log::Error("cannot copy '" + original.name() + "': it was not made from a template");
        return nullptr;
    }
    SceneObject* copy = nullptr;
    {
        BuildScope scope(*this);
        copy = source->build(*this, parent);
        if (!copy) return nullptr;
        copy->templatePath_ = source->path;
        copy->SetName(original.name());
        const Transform& from = original.transform();
        copy->transform().SetLocalPose(from.localPosition(), from.localRotation());
        copy->transform().SetLocalScale(from.localScale());
        // Written directly rather than through SetActive; the closing scope recomputes the flags
        // of the whole subtree, so a copy of an inactive object does not wake its components.
        copy->activeSelf_ = original.activeSelf();
        copy->activeInHierarchy_ =
            copy->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    }
    return copy;
}

// Only marks the subtree; the memory stays until RemoveDestroyed runs late in Step. Searches by
// plain name or tag skip marked objects from now on. Just the top object is queued, since
// RemoveNow takes its descendants along.
void World::Destroy(SceneObject* object) {
    if (!object || object->destroyRequested_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(*object, subtree);
    for (SceneObject* o : subtree) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            Guarded("OnDestroyRequested", [&] { c->OnDestroyRequested(); });
        }
    }
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    if (component == &component->gameObject().transform()) {
        throw std::invalid_argument("a Transform cannot be destroyed; destroy its object instead");
    }
    component->destroyRequested_ = true;
    Guarded("OnDestroyRequested", [&] { component->OnDestroyRequested(); });
    componentDestroyQueue_.emplace_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    RemoveNow(*object);
}

void World::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectSubtree(child->gameObject(), out);
}

void World::RemoveDestroyed() {
    // Callbacks may destroy more; the index walk picks those up too.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        if (Component* c = componentDestroyQueue_[i].get()) RemoveComponentNow(*c);
    }
    componentDestroyQueue_.clear();
    // Objects follow components, so a component queued along with its object is already gone by
    // now. A component that these callbacks queue waits for the next frame's call.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* o = destroyQueue_[i].get()) RemoveNow(*o);
    }
    destroyQueue_.clear();
}

void World::RemoveComponentNow(Component& component) {
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        TurnOff(*b);
        b->StopAllRoutines();
    }
    // OnDestroy pairs with Awake: a component that never woke gets none. The destroyed_ flag, set
    // before the call, keeps a nested removal from calling it twice.
    if (component.awoken_ && !component.destroyed_) {
        component.destroyed_ = true;
        Guarded("OnDestroy", [&] { component.OnDestroy(); });
    }
    auto& list = component.gameObject().components_;
    // Searched for only after the callbacks, which may have added or removed components and so
    // shifted the positions.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

// Works in passes: switch the whole subtree off, call OnDestroy throughout, then free the storage.
// An OnDestroy callback can thus still reach its neighbours in the subtree, disabled but not yet
// freed.
void World::RemoveNow(SceneObject& object) {
    ++structureVersion_;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // A callback may remove part of the subtree at once; the Refs then give null where raw
    // pointers would dangle.
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());

    for (auto& ref : refs) {
        SceneObject* o = ref.get();
        if (!o) continue;
        o->destroyRequested_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            if (!b) continue;
            TurnOff(*b);
            b->StopAllRoutines();
        }
    }
    for (auto& ref : refs) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_ || c.destroyed_) continue;
            c.destroyed_ = true;
            Guarded("OnDestroy", [&] { c.OnDestroy(); });
        }
    }

    // Children created by OnDestroy callbacks go with their parent.
    subtree.clear();
    CollectSubtree(object, subtree);
    Transform& t = object.transform();
    // SiblingList depends on parent_, so the entry must be erased before the link is cut.
    auto& siblings = t.SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    t.parent_ = nullptr;

    // Free leaves first so no child outlives its parent's storage.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        const std::size_t index = o->worldIndex_;
        std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
        // The last object fills the gap, which avoids shifting the rest: removing index 1 of 4
        // moves the object at 3 to 1 and corrects its worldIndex_. The order of objects_ is
        // therefore not the order of creation.
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();
        // Components go before the object, the Transform last.
        auto& comps = owned->components_;
        while (comps.size() > 1)
            comps.pop_back();
        comps.clear();
    }
}

SceneObject* World::Find(std::string_view name) const {
    // A name with a slash is anchored at the roots: "a/b/c" looks for "b/c" under each root called
    // "a". A plain name is searched for in the whole tree.
    if (name.find('/') != std::string_view::npos) {
        const auto slash = name.find('/');
        const std::string_view first = name.substr(0, slash);
        for (Transform* root : roots_) {
            if (root->gameObject().name() != first) continue;
            Transform* hit = root->Find(name.substr(slash + 1));
            if (hit && hit->gameObject().activeInHierarchy()) return &hit->gameObject();
        }
        return nullptr;
    }
    // Pushing in reverse makes the first root, and below it the first child, come off the stack
    // first, so matches follow hierarchy order.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->gameObject();
        // Skipping here also drops everything below, as nothing under an inactive object is active
        // in the hierarchy.
        if (!o.activeInHierarchy() || o.destroyRequested()) continue;
        if (o.name() == name) return &o;
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->gameObject();
        if (!o.activeInHierarchy() || o.destroyRequested()) continue;
        if (o.tag() == tag) out.push_back(&o);
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAttached(Component& component) {
    ++structureVersion_;
    if (buildDepth_ > 0) {
        // The object is recorded rather than the component, so an object that existed before the
        // build is refreshed too when a builder adds to it.
        builtRoots_.emplace_back(&component.gameObject());
        return;
    }
    Reconcile(component);
}

void World::OnParentChanged(SceneObject& object) {
    ++structureVersion_;
    // A new parent can change whether the object is active, so this is settled before the
    // listeners are chosen.
    OnActiveChanged(object);
    if (buildDepth_ > 0) return;
    // Every live behaviour of the moved subtree hears of it; collected first,
    // as a listener may move or destroy objects.
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Ref<Behaviour>> listeners;
    for (SceneObject* o : subtree) {
        for (const auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
                listeners.emplace_back(b);
        }
    }
    for (const auto& ref : listeners) {
        // Checked again because an earlier listener may have disabled or removed this one.
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled())
            Guarded("OnTransformParentChanged", [&] { b->OnTransformParentChanged(); });
    }
}

void World::OnActiveChanged(SceneObject& object) {
    ++structureVersion_;
    if (buildDepth_ > 0) {
        // Still being built: only the cached flags move.
        std::vector<SceneObject*> subtree;
        CollectSubtree(object, subtree);
        for (SceneObject* o : subtree) {
            // CollectSubtree lists a parent ahead of its children, so the parent's flag is already
            // up to date here.
            SceneObject* p = o->Parent();
            o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
        }
        return;
    }
    RefreshSubtree(object);
}

void World::OnEnabledChanged(Behaviour& behaviour) {
    ++structureVersion_;
    if (buildDepth_ > 0) return;
    Reconcile(behaviour);
}

void World::RefreshSubtree(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
    for (auto& ref : refs) {
        SceneObject* o = ref.get();
        if (!o) continue;
        SceneObject* p = o->Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
        o->refreshedIn_ = refreshPass_;
    }
    // Callbacks may change the hierarchy; each object is re-read before use.
    for (auto& ref : refs) {
        SceneObject* o = ref.get();
        if (!o || o->destroyRequested_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            Reconcile(*o->components_[i]);
    }
}

// Brings one component in line with its flags. When nothing differs it fires no callback, which
// lets callers apply it to whole subtrees.
void World::Reconcile(Component& component) {
    if (component.destroyRequested_ || tearingDown_) return;
    SceneObject& object = component.gameObject();
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!object.activeInHierarchy_) {
        if (b && b->on_) {
            b->on_ = false;
            Unregister(*b);
            Guarded("OnDisable", [&] { b->OnDisable(); });
        }
        // Routines end when the object goes inactive, but not when only the component is disabled:
        // the TurnOff branch below leaves them running.
        if (b) b->StopAllRoutines();
        return;
    }
    // Awake needs only an active object, so a disabled behaviour gets it too. The flag is set
    // first, so a nested Reconcile cannot call it again.
    if (!component.awoken_) {
        component.awoken_ = true;
        Guarded("Awake", [&] { component.Awake(); });
    }
    if (!b) return;
    // Evaluated after Awake, which may have disabled the behaviour, deactivated its object or
    // asked for its destruction.
    const bool want = b->enabled_ && object.activeInHierarchy_ && !b->destroyRequested_;
    if (want && !b->on_) {
        b->on_ = true;
        Register(*b);
        // The queued flag prevents a second entry when a behaviour is switched off and on again
        // before its first Start.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.emplace_back(b);
        }
        Guarded("OnEnable", [&] { b->OnEnable(); });
    } else if (!want) {
        TurnOff(*b);
    }
}

void World::TurnOff(Behaviour& b) {
    if (!b.on_) return;
    // Cleared before OnDisable runs, so a nested call returns at once and the callback is not
    // repeated.
    b.on_ = false;
    Unregister(b);
    Guarded("OnDisable", [&] { b.OnDisable(); });
}

void World::Register(Behaviour& b) {
    for (int loop = 0; loop < Behaviour::kLoopCount; ++loop) {
        // skipLoops_ holds one bit per loop, so loop 2 is tested with mask 4. A slot of 0 or more
        // means the behaviour is already listed.
        if (b.skipLoops_ & (1u << loop) || b.slot_[loop] >= 0) continue;
        b.slot_[loop] = static_cast<std::int32_t>(loops_[loop].size());
        loops_[loop].push_back(&b);
    }
}

void World::Unregister(Behaviour& b) {
    for (int loop = 0; loop < Behaviour::kLoopCount; ++loop) {
        if (b.slot_[loop] < 0) continue;
        // Blanked rather than erased: RunLoop may be walking this list, and the other behaviours'
        // slots are positions in it. CompactLoops closes the gaps later.
        loops_[loop][b.slot_[loop]] = nullptr;
        b.slot_[loop] = -1;
        loopsDirty_ = true;
    }
}

void World::CompactLoops() {
    if (!loopsDirty_) return;
    for (auto& list : loops_) {
        std::erase(list, nullptr);
    }
    // Erasing shifts the entries: [A, null, B] becomes [A, B], and B's slot must go from 2 to 1,
    // or Unregister would blank the wrong place.
    for (int loop = 0; loop < Behaviour::kLoopCount; ++loop) {
        auto& list = loops_[loop];
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->slot_[loop] = static_cast<std::int32_t>(i);
    }
    loopsDirty_ = false;
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
    // The size is read on each pass, so a behaviour enabled by another's Start gets its own Start
    // in the same call.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        // Cleared before the test below, so a behaviour switched off while waiting is dropped here
        // but can queue again when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->on_) continue;
        b->started_ = true;
        Guarded("Start", [&] { b->Start(); });
    }
    startQueue_.clear();
}

void World::RunLoop(Behaviour::Loop loop) {
    auto& list = loops_[loop];
    const std::uint8_t bit = 1u << loop;
    // Behaviours enabled during the loop join it next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // A null entry was unregistered since the last compaction; one not yet started waits until
        // RunStarts has reached it.
        if (!b || !b->started_) continue;
        try {
            switch (loop) {
                case Behaviour::kUpdate:
                    b->Update();
                    break;
                case Behaviour::kLateUpdate:
                    b->LateUpdate();
                    break;
                case Behaviour::kFixedUpdate:
                    b->FixedUpdate();
                    break;
                default:
                    break;
            }
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        // If the skip bit is set by now, the behaviour leaves this loop, and Register will not add
        // it again while the bit stays set.
        if ((b->skipLoops_ & bit) && b->slot_[loop] >= 0) {
            list[b->slot_[loop]] = nullptr;
            b->slot_[loop] = -1;
            loopsDirty_ = true;
        }
    }
}

void World::FixedSteps() {
    const double fixed = time_.fixedDeltaTime;
    if (fixed <= 0.0) throw std::logic_error("fixedDeltaTime must be positive");
    int steps = 0;
    // The small tolerance counts a sum that rounding left just short of a step as a full one. With
    // 0.05 s accumulated and a step of 0.02, two steps run, if the limit allows, and about 0.01 s
    // carries over.
    while (accumulator_ + 1e-9 >= fixed && steps < maxFixedSteps_) {
        time_.inFixedStep = true;
        time_.deltaTime = static_cast<float>(fixed);
        time_.fixedTime += fixed;
        // Run before each step, so a behaviour enabled in one fixed step can take part in the next
        // step of the same frame.
        RunStarts();
        RunLoop(Behaviour::kFixedUpdate);
        ForEachSystem(systems_, [&](WorldSystem& s) { s.FixedStep(static_cast<float>(fixed)); });
        time_.inFixedStep = false;
        accumulator_ -= fixed;
        ++steps;
    }
    // A long frame catches up a bounded number of steps; the rest is dropped
    // so one hitch cannot snowball into a spiral of ever longer frames.
    if (steps == maxFixedSteps_ && accumulator_ + 1e-9 >= fixed) accumulator_ = 0.0;
}

void World::Step(double frameSeconds) {
    if (frameSeconds < 0.0) throw std::invalid_argument("a frame cannot be negative");
    // While time is held this is 0: nothing is added to the accumulator, yet Update, LateUpdate
    // and rendering still run, with a deltaTime of 0.
    const double scaled = frameSeconds * time_.effectiveScale();
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(frameSeconds);
    time_.realtimeSinceStartup += frameSeconds;
    time_.time += scaled;
    accumulator_ += scaled;

    ForEachSystem(systems_, [](WorldSystem& s) { s.BeginFrame(); });
    FixedSteps();

    // Fixed steps leave their own length in deltaTime, so the frame's length is put back before
    // Update.
    time_.deltaTime = static_cast<float>(scaled);
    RunStarts();
    RunLoop(Behaviour::kUpdate);
    routines_.ResumeAfterUpdate();
    ForEachSystem(systems_, [&](WorldSystem& s) { s.Animate(static_cast<float>(scaled)); });
    RunLoop(Behaviour::kLateUpdate);
    ForEachSystem(systems_, [](WorldSystem& s) { s.Render(); });
    routines_.ResumeEndOfFrame();
    // Runs after rendering and the last routines, so an object given to Destroy stays allocated
    // until then. Compaction follows because removal blanks more loop entries.
    RemoveDestroyed();
    CompactLoops();
    ForEachSystem(systems_, [](WorldSystem& s) { s.EndFrame(); });
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step(fixedFrameTime_);
}

void World::SetFixedFrameTime(double seconds) {
    if (seconds <= 0.0) throw std::invalid_argument("the fixed frame time must be positive");
    fixedFrameTime_ = seconds;
}

void World::SetMaxFixedStepsPerFrame(int steps) {
    // With a limit of 0, FixedSteps would discard the accumulated time each frame and FixedUpdate
    // would not run.
    if (steps < 1) throw std::invalid_argument("at least one fixed step per frame is needed");
    maxFixedSteps_ = steps;
}

template <class Fn>
void World::ForEachActiveBehaviour(Fn&& fn) {
    // Both sizes are re-read on each pass, as a callback may add objects or components; active
    // ones appended during the walk are visited too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.activeInHierarchy_ || o.destroyRequested_) continue;
        for (std::size_t k = 0; k < o.components_.size(); ++k) {
            auto* b = dynamic_cast<Behaviour*>(o.components_[k].get());
            if (b && b->on_) fn(*b);
        }
    }
}

void World::NotifyApplicationPause(bool paused) {
    ForEachActiveBehaviour([&](Behaviour& b) {
        Guarded("OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
}

void World::NotifyApplicationQuit() {
    ForEachActiveBehaviour(
        [&](Behaviour& b) { Guarded("OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

}  // namespace eng
