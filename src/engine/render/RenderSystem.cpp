/*
 * Builds a RenderFrame from the World and passes it to the renderer. BuildFrame empties the frame,
 * refreshes the component lists if they are stale, picks the light, then fills one pass per
 * enabled camera in depth order. FillLight has to follow the passes because it fits the shadow map
 * to the opaque draws of the first one, and overlays append last. The lists hold raw pointers and
 * are kept until the World's structure version changes or an overlay is added or removed, while
 * enabled flags, layers and transforms are read again each frame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

// A stable sort that takes no buffer for the short lists a frame has (the
// cameras, the transparent draws); std::stable_sort allocates one each call.
template <class T, class Less>
void StableSort(std::vector<T>& list, Less less) {
    constexpr std::size_t kInsertionLimit = 64;
    if (list.size() > kInsertionLimit) {
        std::stable_sort(list.begin(), list.end(), less);
        return;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        T item = list[i];
        std::size_t j = i;
        // The strict comparison stops at an equal element, so ties keep their original order.
        for (; j > 0 && less(item, list[j - 1]); --j)
            list[j] = list[j - 1];
        list[j] = item;
    }
}

}  // namespace

RenderSystem::RenderSystem(World& world, std::unique_ptr<Renderer> renderer)
    : world_(world), renderer_(std::move(renderer)) {
    // renderer_ is never left null, so Render can call it unchecked; ReplaceRenderer keeps the
    // same rule.
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
}

void RenderSystem::ReplaceRenderer(std::unique_ptr<Renderer> renderer) {
    // The old backend is destroyed here, so a reference taken earlier from renderer() is no longer
    // valid.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    // Null and repeated overlays are ignored. The order of adding is the order of Collect.
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
    // Overlays decide which subtrees Gather skips, so the lists must be rebuilt even if the World
    // has not changed.
    gathered_ = false;
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
    gathered_ = false;
}

void RenderSystem::Render() {
    if (!drawing_) return;
    if (!renderer_->wantsFrames()) {
        // The backend is still called, with the frame as last built, which lets NullRenderer count
        // frames without a scene walk.
        renderer_->Render(frame_);
        return;
    }
    renderer_->Render(BuildFrame());
}

const RenderFrame& RenderSystem::BuildFrame() {
    frame_.Clear();
    frame_.width = Screen::width();
    frame_.height = Screen::height();
    GatherIfChanged();
    // Enabled flags and depths are no part of the structure: read each frame.
    light_ = nullptr;
    // The first usable light in hierarchy order wins; later ones have no effect.
    for (Light* light : lights_) {
        if (light->enabled() && !light->destroyRequested()) {
            light_ = light;
            break;
        }
    }
    enabledCameras_.clear();
    for (Camera* cam : cameras_)
        if (cam->enabled() && !cam->destroyRequested()) enabledCameras_.push_back(cam);
    // Stability keeps cameras of equal depth in hierarchy order from frame to frame.
    StableSort(enabledCameras_,
               [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // AddPass may grow the vector and move earlier passes, so its reference is used only within
    // this one FillPass call.
    for (const Camera* camera : enabledCameras_)
        FillPass(*camera, frame_.AddPass());
    FillLight();
    for (RenderOverlay* overlay : overlays_)
        overlay->Collect(frame_);
    return frame_;
}

void RenderSystem::GatherIfChanged() {
    if (gathered_ && gatheredAt_ == world_.structureVersion()) return;
    Gather();
    gathered_ = true;
    gatheredAt_ = world_.structureVersion();
}

void RenderSystem::Gather() {
    cameras_.clear();
    renderers_.clear();
    billboardRenderers_.clear();
    lights_.clear();
    stack_.clear();
    const auto& roots = world_.roots();
    // Pushing in reverse makes the stack pop in hierarchy order. With roots A and B, A is popped
    // first and its children go on top of B, so A's whole subtree is visited before B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack_.push_back(&(*it)->gameObject());
    while (!stack_.empty()) {
        SceneObject* object = stack_.back();
        stack_.pop_back();
        // Skipping before the children are pushed drops the entire subtree; the overlay test below
        // relies on the same effect.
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
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            renderers_.push_back(r);
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            cameras_.push_back(cam);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            lights_.push_back(light);
        } else if (auto* b = dynamic_cast<BillboardRenderer*>(c)) {
            billboardRenderers_.push_back(b);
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
    // The planes come from projection * view, so they can be tested directly against world-space
    // bounds, and are computed once per camera.
    const auto planes = Camera::FrustumPlanes(pass.projection * pass.view);
    for (MeshRenderer* r : renderers_) {
        if (r->destroyRequested() || !r->IsVisible()) continue;
        if (!camera.SeesLayer(r->gameObject().layer())) continue;
        const Bounds bounds = r->bounds();
        if (!Camera::BoxInPlanes(planes, bounds)) continue;
        const Material* material = r->sharedMaterial().get();
        if (!material) continue;
        DrawItem item;
        item.mesh = r->mesh();
        item.material = material;
        item.model = r->transform().localToWorldMatrix();
        // This is depth along forward, not distance: a centre 4 ahead and 3 to the side has depth
        // 4, not 5.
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
    // Opaque draws of equal depth may land in any order, unlike the transparent ones below.
    std::sort(pass.opaque.begin(), pass.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
    // sortingOrder outranks depth: with (order 0, depth 2), (0, 9) and (1, 20), the draws go 9, 2,
    // 20.
    StableSort(pass.transparent, [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;
    });
    FillBillboards(camera, pass);
}

void RenderSystem::FillBillboards(const Camera& camera, CameraPass& pass) {
    for (const BillboardRenderer* r : billboardRenderers_) {
        // The gathered list also holds disabled renderers, so their state is checked each frame.
        if (r->destroyRequested() || !r->enabled() || !r->gameObject().activeInHierarchy())
            continue;
        if (camera.SeesLayer(r->gameObject().layer())) r->CollectBillboards(pass.billboards);
    }
    if (pass.billboards.empty()) return;
    const Vec3 forward = camera.transform().forward();
    // Depth depends on the camera, so it is set here for each pass, before the sort that needs it.
    for (Billboard& b : pass.billboards)
        b.viewDepth = glm::dot(b.position - pass.eye, forward);
    std::sort(pass.billboards.begin(), pass.billboards.end(),
              [](const Billboard& a, const Billboard& b) { return a.viewDepth > b.viewDepth; });
}

void RenderSystem::FillLight() {
    LightState& light = frame_.light;
    // present stays false from Clear; the other light fields may still hold an earlier frame's
    // values.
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
    // Starting inverted lets the first caster set both corners.
    Vec3 low(std::numeric_limits<float>::max());
    Vec3 high(-std::numeric_limits<float>::max());
    bool any = false;
    for (const DrawItem& item : main.opaque) {
        if (!item.castShadows) continue;
        light.shadowCasters.push_back(item);
        // The world box of the mesh's box: the centre moved, the extents
        // through the absolute matrix (the box of its eight corners).
        const Bounds& b = item.mesh->bounds();
        const Vec3 centre = Vec3(item.model * Vec4(b.center(), 1.0f));
        const Mat3 linear(item.model);
        // Example: extents (2, 1, 1) turned 90 degrees about y give a reach of (1, 1, 2).
        const Vec3 reach = glm::abs(linear[0]) * b.extents().x +
                           glm::abs(linear[1]) * b.extents().y +
                           glm::abs(linear[2]) * b.extents().z;
        low = glm::min(low, centre - reach);
        high = glm::max(high, centre + reach);
        any = true;
    }
    if (!any) {
        // Zero strength marks shadowViewProjection as not valid for this frame.
        light.shadowStrength = 0.0f;
        return;
    }
    const Bounds fit = Bounds::FromMinMax(low, high);
    const float reach = std::max(1.0f, light_->shadowDistance);
    // Only the size is capped; the centre remains that of all casters. With shadowDistance 20, a
    // 100 x 4 x 30 box becomes 40 x 4 x 30.
    const Vec3 size = glm::min(fit.size(), Vec3(reach * 2.0f));
    const Vec3 centre = fit.center();
    // Half the diagonal is the radius of a sphere around the box, so the fit holds for any light
    // direction. The added 0.5 keeps it above zero. The box above gives about 25.6.
    const float radius = glm::length(size) * 0.5f + 0.5f;
    const Vec3 dir = light.direction;
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // uses z instead.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye stands 50 beyond the sphere, which then spans depths 50 to 50 + 2 * radius, inside
    // the near and far planes below.
    const Mat4 view = glm::lookAt(centre - dir * (radius + 50.0f), centre, up);
    const Mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + 100.0f);
    light.shadowViewProjection = projection * view;
}

}  // namespace eng
