#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

RenderSystem::RenderSystem(World& world, std::unique_ptr<Renderer> renderer)
    : world_(world), renderer_(std::move(renderer)) {
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
}

void RenderSystem::ReplaceRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void RenderSystem::Render() {
    if (!renderer_->wantsFrames()) {
        renderer_->Render(frame_);
        return;
    }
    renderer_->Render(BuildFrame());
}

const RenderFrame& RenderSystem::BuildFrame() {
    frame_.Clear();
    frame_.width = Screen::width();
    frame_.height = Screen::height();
    Gather();
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* camera : cameras_)
        FillPass(*camera, frame_.AddPass());
    FillLight();
    for (RenderOverlay* overlay : overlays_)
        overlay->Collect(frame_);
    return frame_;
}

void RenderSystem::Gather() {
    cameras_.clear();
    renderers_.clear();
    light_ = nullptr;
    stack_.clear();
    const auto& roots = world_.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack_.push_back(&(*it)->gameObject());
    while (!stack_.empty()) {
        SceneObject* object = stack_.back();
        stack_.pop_back();
        if (!object->activeInHierarchy()) continue;
        bool skip = false;
        for (const RenderOverlay* overlay : overlays_)
            skip = skip || overlay->DrawsSubtree(*object);
        if (skip) continue;
        GatherObject(*object);
        for (std::size_t i = object->ChildCount(); i > 0; --i)
            stack_.push_back(object->ChildAt(i - 1));
    }
}

void RenderSystem::GatherObject(SceneObject& object) {
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (c->destroyRequested()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            if (r->IsVisible()) renderers_.push_back(r);
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            if (cam->enabled()) cameras_.push_back(cam);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            if (!light_ && light->enabled()) light_ = light;
        }
    }
}

void RenderSystem::FillPass(const Camera& camera, CameraPass& pass) {
    pass.pixelRect = camera.pixelRect();
    pass.clearFlags = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    const auto planes = Camera::FrustumPlanes(pass.projection * pass.view);
    for (MeshRenderer* r : renderers_) {
        if (!camera.SeesLayer(r->gameObject().layer())) continue;
        const Bounds bounds = r->bounds();
        if (!Camera::BoxInPlanes(planes, bounds)) continue;
        const Material* material = r->sharedMaterial().get();
        if (!material) continue;
        DrawItem item;
        item.mesh = r->mesh();
        item.material = material;
        item.model = r->transform().localToWorldMatrix();
        item.viewDepth = glm::dot(bounds.center() - pass.eye, forward);
        item.sortingOrder = r->sortingOrder;
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        if (material->queue == RenderQueue::Transparent) {
            pass.transparent.push_back(item);
        } else {
            pass.opaque.push_back(item);
        }
    }
    std::sort(pass.opaque.begin(), pass.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder < b.sortingOrder;
                         return a.viewDepth > b.viewDepth;
                     });
}

void RenderSystem::FillLight() {
    LightState& light = frame_.light;
    if (!light_) return;
    light.present = true;
    light.direction = glm::normalize(light_->direction());
    light.color = light_->color * light_->intensity;
    light.ambient = light_->ambientColor;
    light.shadowStrength = light_->shadowStrength;
    if (light.shadowStrength <= 0.0f || frame_.passCount == 0) return;

    // Fit the shadow map around the casters the first camera sees, within
    // shadowDistance of their centre.
    const CameraPass& main = frame_.passes[0];
    Bounds fit;
    bool any = false;
    for (const DrawItem& item : main.opaque) {
        if (!item.castShadows) continue;
        light.shadowCasters.push_back(item);
        const Bounds b = item.mesh->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                             corner & 4 ? b.max().z : b.min().z);
            const Vec3 p = Vec3(item.model * Vec4(local, 1.0f));
            if (!any) fit = Bounds(p, Vec3(0.0f));
            fit.Encapsulate(p);
            any = true;
        }
    }
    if (!any) {
        light.shadowStrength = 0.0f;
        return;
    }
    const float reach = std::max(1.0f, light_->shadowDistance);
    const Vec3 size = glm::min(fit.size(), Vec3(reach * 2.0f));
    const Vec3 centre = fit.center();
    const float radius = glm::length(size) * 0.5f + 0.5f;
    const Vec3 dir = light.direction;
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(centre - dir * (radius + 50.0f), centre, up);
    const Mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + 100.0f);
    light.shadowViewProjection = projection * view;
}

}  // namespace eng
