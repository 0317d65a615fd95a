/*
 * Looks up prototypes by path and builds missing ones under a holder object. Both the direct and
 * the routine form bind the pool to the caller's world first, then share one cache test and one
 * loader.
 */
#include "uikit/dialogs/TemplatePool.h"

#include "engine/core/World.h"

namespace runmat {

void TemplatePool::Bind(eng::World& world) {
    // A destroyed holder also forces a fresh start, since its prototypes were children of it.
    if (world_ == &world && holder_) return;
    templates_.clear();
    world_ = &world;
    holder_ = world.CreateObject("TemplatePool");
    holder_->SetActive(false);
}

eng::SceneObject* TemplatePool::Load(eng::World& world, const std::string& path) {
    const eng::Template* t = world.resources().LoadTemplate(path);
    eng::SceneObject* proto = t ? world.Instantiate(t, &holder_->transform()) : nullptr;
    // Failure is recorded explicitly, which keeps it apart from a prototype that was built and
    // later destroyed. The latter has none false and a null reference, so it is loaded again.
    templates_[path] = Entry{proto, proto == nullptr};
    return proto;
}

eng::SceneObject* TemplatePool::LoadTemplate(eng::World& world, const std::string& path) {
    Bind(world);
    auto it = templates_.find(path);
    if (it != templates_.end() && (it->second.none || it->second.prototype))
        return it->second.prototype.get();
    return Load(world, path);
}

eng::Routine TemplatePool::LoadAsyncTemplate(eng::World& world, std::string path,
                                             std::function<void(eng::SceneObject*)> onLoaded,
                                             std::function<void(float)> onProgress) {
    Bind(world);
    auto it = templates_.find(path);
    if (it != templates_.end() && (it->second.none || it->second.prototype)) {
        if (onLoaded) onLoaded(it->second.prototype.get());
        co_return;
    }
    if (onProgress) onProgress(0.0f);
    co_await eng::NextFrame();
    eng::SceneObject* proto = Load(world, path);
    if (onProgress) onProgress(1.0f);
    if (onLoaded) onLoaded(proto);
}

}  // namespace runmat
