#pragma once
// The World's render step: each frame it describes the scene (enabled
// cameras in depth order, the mesh renderers each one sees after layer and
// frustum culling, the billboards of the billboard renderers it sees, the key
// light and its shadow casters), lets overlays such
// as the UI canvas add their draws, and hands the frame to its Renderer.
// Subtrees an overlay draws itself (a canvas) are skipped by the cameras.
// What the scene holds (its cameras, mesh renderers and light) is looked for
// again only when the World's structure has changed since the last frame;
// otherwise the frame is built from that list. Added by the platform App or
// by tests; owns its Renderer.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace eng {

class World;
class SceneObject;
class Camera;
class BillboardRenderer;
class Light;
class MeshRenderer;

// Something drawn after the cameras, into the frame's UI list.
class RenderOverlay {
  public:
    virtual ~RenderOverlay() = default;
    virtual void Collect(RenderFrame& frame) = 0;
    // Whether the cameras must leave this object's subtree to the overlay.
    virtual bool DrawsSubtree(const SceneObject& object) const = 0;
};

class RenderSystem final : public WorldSystem {
  public:
    RenderSystem(World& world, std::unique_ptr<Renderer> renderer);

    Renderer& renderer() { return *renderer_; }
    // Swaps the backend (the App falls back to null when its context goes).
    void ReplaceRenderer(std::unique_ptr<Renderer> renderer);
    // Not owned; must outlive the system or be removed first.
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    void Render() override;
    // While off, frames are neither described nor drawn and the picture stays
    // as it was (tests that wait for game time and look only at the end).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // Describes the current scene without drawing it (tests, benchmarks).
    const RenderFrame& BuildFrame();
    const RenderFrame& lastFrame() const { return frame_; }

  private:
    void Gather();
    void GatherIfChanged();
    void GatherObject(SceneObject& object);
    void FillPass(const Camera& camera, CameraPass& pass);
    void FillBillboards(const Camera& camera, CameraPass& pass);
    void FillLight();

    World& world_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<RenderOverlay*> overlays_;
    RenderFrame frame_;
    // Scratch lists reused every frame.
    std::vector<Camera*> cameras_;
    std::vector<Camera*> enabledCameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<BillboardRenderer*> billboardRenderers_;
    Light* light_ = nullptr;
    std::vector<Light*> lights_;
    std::vector<SceneObject*> stack_;
    // The World's structure version the lists were gathered at; none yet.
    std::uint64_t gatheredAt_ = 0;
    bool gathered_ = false;
    bool drawing_ = true;
};

}  // namespace eng
