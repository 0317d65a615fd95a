#pragma once
// Draws a RenderFrame with OpenGL 3.3 core, keeping to what OpenGL ES 3.0
// also offers: a shadow-map pass for the key light, each camera pass
// (clear, opaque front to back, transparent back to front, billboards back
// to front), then the UI list with scissor masks. Meshes and textures are uploaded on first use and
// again when their version changes; uploads unused for a while are freed.
// Created by the platform App once its GL context is current; every call
// must come from the thread owning that context.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"

namespace eng {

class GLRenderer final : public Renderer {
  public:
    // es: the context is OpenGL ES 3.0 rather than desktop GL 3.3 core.
    // Throws std::runtime_error when the built-in shaders do not build.
    explicit GLRenderer(bool es = false);
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    bool wantsFrames() const override { return true; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(ImageBuffer& out) override;
    const char* name() const override { return "gl"; }

    int shadowMapSize() const { return shadowSize_; }
    std::size_t cachedMeshes() const { return meshes_.size(); }
    std::size_t cachedTextures() const { return textures_.size(); }
    // Draw calls issued by the last Render.
    int drawCalls() const { return drawCalls_; }

  private:
    struct GpuMesh {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };
    struct MeshUniforms {
        GLint model, viewProjection, shadowViewProjection, normalMatrix, uvScaleOffset, mode,
            texture, shadowMap, color, lightDirection, lightColor, ambient, shadowStrength, eye,
            gloss, greyscale, clip, screen, alpha;
    };

    void RenderShadowMap(const LightState& light);
    void RenderPass(const RenderFrame& frame, const CameraPass& pass);
    void RenderBillboards(const CameraPass& pass);
    void RenderUi(const RenderFrame& frame);
    void BindMeshProgram(const RenderFrame& frame, const Mat4& viewProjection, Vec3 eye,
                         bool shadows);
    void DrawMesh(const DrawItem& item, float alpha = 1.0f);
    GpuMesh& Upload(const Mesh& mesh);
    GLuint Upload(const Texture& texture);
    // Levels 1.. of the bound texture: made on the CPU where the sizes allow.
    void UploadMipLevels(const Texture& texture);
    void CollectUnused();

    bool es_;
    struct BillboardVertex {
        Vec3 position;
        Vec2 corner;
        Color color;
    };
    // A stretch of the billboard list with one blend mode: one draw call.
    struct BillboardRun {
        BillboardBlend blend;
        GLsizei first, count;  // indices
    };

    GLProgram meshProgram_, shadowProgram_, uiProgram_, billboardProgram_;
    MeshUniforms mu_{};
    GLint shadowMvp_ = -1, uiScreen_ = -1, uiTexture_ = -1, uiCoverage_ = -1;
    int shadowSize_ = 1024;
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
    GLuint uiVao_ = 0, uiVertexBuffer_ = 0, uiIndexBuffer_ = 0;
    std::size_t uiVertexCapacity_ = 0, uiIndexCapacity_ = 0;
    GLint billboardViewProjection_ = -1;
    GLuint billboardVao_ = 0, billboardVertexBuffer_ = 0, billboardIndexBuffer_ = 0;
    std::size_t billboardCapacity_ = 0;  // quads the buffers hold
    std::vector<BillboardVertex> billboardVertices_;
    std::vector<BillboardRun> billboardRuns_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::int64_t frameNumber_ = 0;
    int drawCalls_ = 0;
    int width_ = 0, height_ = 0;
    float shadowStrength_ = 0.0f;
};

}  // namespace eng
