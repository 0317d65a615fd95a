/*
 * Keeps per-object state and hands its consequences to the World: toggling the active flag or
 * attaching a component is recorded here, and the World callback then runs whichever of Awake,
 * OnEnable and OnDisable is due. Parent and child queries go through the Transform, which holds
 * the links.
 */
#include "engine/core/SceneObject.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) throw std::out_of_range("layer must be in 0..31");
    layer_ = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (std::size_t i = 0; i < ChildCount(); ++i)
        ChildAt(i)->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

SceneObject* SceneObject::Parent() const {
    Transform* parent = transform_->parent();
    return parent ? &parent->gameObject() : nullptr;
}

std::size_t SceneObject::ChildCount() const {
    return transform_->childCount();
}

SceneObject* SceneObject::ChildAt(std::size_t index) const {
    return &transform_->GetChild(index)->gameObject();
}

bool SceneObject::IsRemoved(const Component* c) {
    return c->destroyRequested();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& added = *component;
    // The component must be listed, with its owner set, before the World hears of it, because
    // Awake can run inside that call and look up its neighbours.
    components_.push_back(std::move(component));
    world_->OnComponentAttached(added);
}

}  // namespace eng
