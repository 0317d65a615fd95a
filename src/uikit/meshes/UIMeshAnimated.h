#pragma once
// A UI graphic showing the current pose of a skinned mesh: every frame (while
// updateGeometry is set) the renderer's pose is baked into currentMeshState,
// scaled into canvas units and drawn with the material and any additional
// materials as extra passes. Without a renderer it shows nothing: the editor
// preview mesh is dropped at creation.

#include <memory>
#include <vector>

#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/Ref.h"
#include "uikit/meshes/UIMeshAbstract.h"

namespace runmat {

class UIMeshAnimated : public UIMeshAbstract {
  public:
    static constexpr const char* kAlphaProperty = "_Alpha";

    // Scene-editor fields.
    std::shared_ptr<eng::Mesh> previewMesh;
    eng::Ref<eng::SkinnedMeshRenderer> meshRenderer;
    std::vector<std::shared_ptr<eng::Material>> additionalMaterials;
    bool overrideAlphaValue = true;
    bool updateGeometry = true;

    // The baked pose; created at creation.
    std::shared_ptr<eng::Mesh> currentMeshState;

    // The material for rendering; with overrideAlphaValue a float "_Alpha"
    // on the material is held at 1.
    std::shared_ptr<eng::Material> materialForRendering() const override;

    void SetSkinnedMeshRenderer(eng::SkinnedMeshRenderer* renderer);
    // The renderer's shared material's main texture becomes the override
    // texture (nothing without a renderer or material).
    void UseTargetRendererTexture();
    // Bakes, scales and hands over the renderer's pose; nothing without one.
    void ShowSkinnedMesh();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  protected:
    void UpdateGeometry() override;
    void UpdateMaterial() override;
};

}  // namespace runmat
