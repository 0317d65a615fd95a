/*
 * Turns a RenderFrame into GL calls: Render fills the shadow map first because the camera passes
 * sample it, then draws the passes in list order and the UI on top. Mesh and texture data reach
 * the GPU through the two Upload overloads, which cache by uid, refresh on a version change and
 * stamp each entry with the frame number that CollectUnused later checks. Mesh drawing is split in
 * two: BindMeshProgram sets what a group of draws shares and must run before DrawMesh, which adds
 * what differs per item. GL state outlives each method, so the order of binds, masks and restores
 * matters throughout.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GLShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipLevels.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Interleaved vertex as uploaded: position, normal, uv, colour (RGBA8).
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    // Bytes rather than floats keep a vertex at 12 + 12 + 8 + 4 = 36 bytes, which is also the
    // stride passed to GL.
    std::uint8_t color[4];
};

// Counted in frames, not time. CollectUnused runs on every 120th frame, so an idle upload is freed
// 600 to 719 frames after its last use.
constexpr std::int64_t kEvictAfterFrames = 600;

// Wrap modes other than Repeat all end up clamped to the edge.
GLint WrapOf(const Texture& t) {
    return t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

// The casts drop fractions just as the scissor box in RenderPass does, so the clear and the
// drawing cover the same pixels.
void Viewport(const Rect& r) {
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
               static_cast<GLsizei>(r.height));
}

}  // namespace

// Creates what lives as long as the renderer: programs, uniform locations, the shadow target and
// the vertex layouts for UI and billboards. The UI and billboard buffers get no storage here;
// their draw methods allocate it on first use, which works because a vertex array records buffer
// names and offsets, not contents.
GLRenderer::GLRenderer(bool es) : es_(es) {
    // A multisampled window smooths edges only with this on: core profiles
    // start with it on, but not every driver does; ES (and WebGL, whose
    // headers lack the name) has it always on.
#ifdef GL_MULTISAMPLE
    if (!es_) glEnable(GL_MULTISAMPLE);
#endif
    // The programs have to be built before the uniform lookups that follow.
    meshProgram_.Build(glsl::kMeshVertex, glsl::kMeshFragment, es_);
    shadowProgram_.Build(glsl::kShadowVertex, glsl::kShadowFragment, es_);
    uiProgram_.Build(glsl::kUiVertex, glsl::kUiFragment, es_);
    billboardProgram_.Build(glsl::kBillboardVertex, glsl::kBillboardFragment, es_);
    billboardViewProjection_ = billboardProgram_.Uniform("uViewProjection");
    GLProgram& m = meshProgram_;
    // The order must match the fields of MeshUniforms. They are all GLint, so a swapped pair would
    // still compile and send values to the wrong uniform.
    mu_ = MeshUniforms{m.Uniform("uModel"),
                       m.Uniform("uViewProjection"),
                       m.Uniform("uShadowViewProjection"),
                       m.Uniform("uNormalMatrix"),
                       m.Uniform("uUvScaleOffset"),
                       m.Uniform("uMode"),
                       m.Uniform("uTexture"),
                       m.Uniform("uShadowMap"),
                       m.Uniform("uColor"),
                       m.Uniform("uLightDirection"),
                       m.Uniform("uLightColor"),
                       m.Uniform("uAmbient"),
                       m.Uniform("uShadowStrength"),
                       m.Uniform("uEye"),
                       m.Uniform("uGloss"),
                       m.Uniform("uGreyscale"),
                       m.Uniform("uClip"),
                       m.Uniform("uScreen"),
                       m.Uniform("uAlpha")};
    shadowMvp_ = shadowProgram_.Uniform("uModelViewProjection");
    uiScreen_ = uiProgram_.Uniform("uScreen");
    uiTexture_ = uiProgram_.Uniform("uTexture");
    uiCoverage_ = uiProgram_.Uniform("uCoverage");

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Allocates storage without data; RenderShadowMap clears and fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filter taps near the border from picking up depths from the opposite side of
    // the map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sampler2DShadow lookup returns whether the reference depth is less
    // than or equal to the stored one, so 1 means lit. Linear filtering then blends those results
    // rather than the depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has no colour attachment, so colour writes and reads are switched off. The
    // array form of the call is used because OpenGL ES has no glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("shadow map framebuffer is incomplete: drawing without shadows");
        // A zero handle is what Render tests before the shadow pass. The texture is kept, as
        // BindMeshProgram still binds it to unit 1.
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        shadowFramebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertexBuffer_);
    glGenBuffers(1, &uiIndexBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    // This binding is stored in the vertex array itself, whereas the vertex buffer is captured by
    // each glVertexAttribPointer call. Both buffers must therefore be bound before the attributes
    // are described.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));

    // Same scheme as for the UI, but positions have three floats because billboards are expanded
    // in world space.
    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVertexBuffer_);
    glGenBuffers(1, &billboardIndexBuffer_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIndexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                          reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                          reinterpret_cast<void*>(offsetof(BillboardVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                          reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
    glBindVertexArray(0);
}

// Deletes the GL names held directly, including every cached upload, so the context must still be
// current.
GLRenderer::~GLRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVertexBuffer_);
    glDeleteBuffers(1, &uiIndexBuffer_);
    glDeleteVertexArrays(1, &billboardVao_);
    glDeleteBuffers(1, &billboardVertexBuffer_);
    glDeleteBuffers(1, &billboardIndexBuffer_);
}

// Draws one frame. The order is fixed: shadow map, camera passes, UI, then cache cleanup.
void GLRenderer::Render(const RenderFrame& frame) {
    // Raised before anything is uploaded, so whatever this frame draws is stamped with its number.
    ++frameNumber_;
    drawCalls_ = 0;
    // The size is kept after the frame, as ReadPixels uses it for its image.
    width_ = frame.width;
    height_ = frame.height;
    glFrontFace(GL_CW);  // our front faces wind clockwise (left-handed scene)
    glCullFace(GL_BACK);
    // Reset each frame: with no light, no strength or no shadow framebuffer it stays 0, and the
    // shader then skips the map lookup.
    shadowStrength_ = 0.0f;
    if (frame.light.present && frame.light.shadowStrength > 0.0f && shadowFramebuffer_) {
        RenderShadowMap(frame.light);
        shadowStrength_ = frame.light.shadowStrength;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scissor test limits glClear as well, so it must be off for the clear below to reach the
    // whole window.
    glDisable(GL_SCISSOR_TEST);
    // Without a camera pass nothing else would clear the colour, since RenderUi clears only depth.
    if (frame.passCount == 0) {
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < frame.passCount; ++i)
        RenderPass(frame, frame.passes[i]);
    RenderUi(frame);
    // Comes after drawing, so entries used in this frame already carry a fresh stamp and cannot be
    // dropped.
    if (frameNumber_ % 120 == 0) CollectUnused();
    // The error flag is read every frame but logged only in frames 1 to 3, which keeps a repeating
    // error from flooding the log.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && frameNumber_ < 4)
        Log::Warning("GL error " + std::to_string(error) + " while drawing a frame");
}

// Draws the casters' depth as seen from the light. It leaves its own framebuffer, viewport and
// program bound, so the caller has to rebind the window framebuffer afterwards.
void GLRenderer::RenderShadowMap(const LightState& light) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    // glClear does not touch depth while depth writes are off, so the mask has to come first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Back faces into the map: thin bodies do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light by 1.5 times the polygon's slope plus two of the
    // smallest depth steps, so surfaces are less likely to shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    for (const DrawItem& item : light.shadowCasters) {
        const Mat4 mvp = light.shadowViewProjection * item.model;
        glUniformMatrix4fv(shadowMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        GpuMesh& gpu = Upload(*item.mesh);
        // Upload binds nothing when the cached copy is current, so the bind cannot be left to it.
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // RenderPass enables culling without choosing a face, so front-face culling left on here would
    // turn the scene inside out.
    glCullFace(GL_BACK);
}

// Sets the uniforms shared by a group of meshes and binds the shadow map. With shadows false the
// strength is 0; RenderPass passes true and then overrides the strength per item.
void GLRenderer::BindMeshProgram(const RenderFrame& frame, const Mat4& viewProjection, Vec3 eye,
                                 bool shadows) {
    meshProgram_.Use();
    const LightState& light = frame.light;
    // A frame without a light gets a fixed one shining mostly downwards, so lit meshes stay
    // visible. The vector points the way the light travels, and light.direction should have unit
    // length, as the shader uses it in dot products without normalising it.
    const Vec3 direction = light.present ? light.direction : glm::normalize(Vec3(0.3f, -1, 0.4f));
    const Vec3 color = light.present ? Vec3(light.color) : Vec3(0.8f);
    const Vec3 ambient = light.present ? Vec3(light.ambient) : Vec3(0.45f);
    glUniformMatrix4fv(mu_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(mu_.shadowViewProjection, 1, GL_FALSE,
                       glm::value_ptr(light.shadowViewProjection));
    glUniform3fv(mu_.lightDirection, 1, glm::value_ptr(direction));
    glUniform3fv(mu_.lightColor, 1, glm::value_ptr(color));
    glUniform3fv(mu_.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(mu_.eye, 1, glm::value_ptr(eye));
    // At least 1 each way, because the shader divides by this size.
    glUniform2f(mu_.screen, static_cast<float>(std::max(1, width_)),
                static_cast<float>(std::max(1, height_)));
    // Samplers take texture unit numbers, not texture names: unit 0 for the material, unit 1 for
    // the shadow map.
    glUniform1i(mu_.texture, 0);
    glUniform1i(mu_.shadowMap, 1);
    glUniform1f(mu_.shadowStrength, shadows ? shadowStrength_ : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 must be active again at the end: Upload and DrawMesh bind to the active unit and
    // would otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

// Draws one item with the mesh program. BindMeshProgram must have run since another program was
// last used, and both item.mesh and item.material must be set, as they are dereferenced unchecked.
void GLRenderer::DrawMesh(const DrawItem& item, float alpha) {
    const Material& material = *item.material;
    // The numbers are the uMode values in the mesh shader; every kind other than Lit and Unlit
    // becomes 2.
    const int mode = material.shader == ShaderKind::Lit     ? 0
                     : material.shader == ShaderKind::Unlit ? 1
                                                            : 2;
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the tangent (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0), whose dot
    // product is still 0.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(item.model)));
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(mu_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(mu_.uvScaleOffset, material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    glUniform1i(mu_.mode, mode);
    glUniform4fv(mu_.color, 1, glm::value_ptr(material.color));
    glUniform1f(mu_.gloss, material.GetFloat("_Glossiness", 0.25f));
    glUniform1f(mu_.greyscale, material.GetFloat("Greyscale", 0.0f));
    glUniform1f(mu_.alpha, alpha);
    if (mode == 2) {
        // The two bounds may come in either order: x values of 0.8 and 0.2 give a clip range of
        // 0.2 to 0.8. They are fractions of the screen, so the defaults clip nothing. Other modes
        // never read uClip, so it may keep an old value for them.
        const Vec4 a = material.GetVector("MinBound", Vec4(0.0f));
        const Vec4 b = material.GetVector("MaxBound", Vec4(1.0f));
        glUniform4f(mu_.clip, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                    std::max(a.y, b.y));
    }
    // A mirrored model turns the winding around.
    glFrontFace(glm::determinant(Mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
    // The outer bind is needed because Upload binds the texture only when it has to send data.
    glBindTexture(GL_TEXTURE_2D, Upload(*material.textureOrWhite()));
    GpuMesh& gpu = Upload(*item.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Draws one camera's view into its rectangle. Nothing is sorted here: items are drawn in the order
// the lists give.
void GLRenderer::RenderPass(const RenderFrame& frame, const CameraPass& pass) {
    Viewport(pass.pixelRect);
    // glClear ignores the viewport but obeys the scissor box, so this keeps one camera's clear out
    // of the others' rectangles.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pass.pixelRect.x), static_cast<GLint>(pass.pixelRect.y),
              static_cast<GLsizei>(pass.pixelRect.width),
              static_cast<GLsizei>(pass.pixelRect.height));
    glDepthMask(GL_TRUE);
    // Flags other than these two clear nothing, and the pass draws over the colour and depth
    // already there.
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    BindMeshProgram(frame, pass.projection * pass.view, pass.eye, true);
    glEnable(GL_DEPTH_TEST);
    // Accepting equal depth lets a surface be drawn again exactly over itself.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const DrawItem& item : pass.opaque) {
        // Replaces the value from BindMeshProgram, because receiving shadows is decided per item.
        glUniform1f(mu_.shadowStrength, item.receiveShadows ? shadowStrength_ : 0.0f);
        DrawMesh(item);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones, but leave no depth behind that would hide
    // later items.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : pass.transparent) {
        glUniform1f(mu_.shadowStrength, item.receiveShadows ? shadowStrength_ : 0.0f);
        DrawMesh(item);
    }
    RenderBillboards(pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Expands each billboard into a quad facing the eye, uploads all quads at once and issues one draw
// per run of equal blend modes. List order is kept because blending depends on it: modes A, A, B
// make two runs, of 12 and 6 indices.
void GLRenderer::RenderBillboards(const CameraPass& pass) {
    if (pass.billboards.empty()) return;
    // The camera's right and up in the world: the rows of the view rotation.
    const Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    // glm indexes the column first, so these three elements form a row. Rows serve as world axes
    // because a rotation's inverse is its transpose.
    const Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    // Both lists are members so that their memory is reused from frame to frame.
    billboardVertices_.clear();
    billboardRuns_.clear();
    for (const Billboard& b : pass.billboards) {
        const float half = b.size * 0.5f;
        Vec3 along = right * half;
        Vec3 across = up * half;
        const Vec3 toEye = glm::normalize(pass.eye - b.position);
        // A streak lies along its stretch as seen from the eye, capped round.
        const Vec3 seen = b.stretch - toEye * glm::dot(b.stretch, toEye);
        // A stretch that is zero or points straight at the eye has no direction on screen; such a
        // billboard stays a plain square facing the camera.
        if (const float length = glm::length(seen); length > 1e-4f) {
            // The stretch reaches out both ways from the centre, plus the cap. With a seen length
            // of 3 and a size of 2, along is 3 + 1 = 4 long and across is 1.
            along = seen * ((length + half) / length);
            across = glm::normalize(glm::cross(seen, toEye)) * half;
        }
        // Four vertices are stored per quad but six indices drawn: with 8 vertices in the list,
        // the next quad starts at index 8 / 4 * 6 = 12.
        const GLsizei first = static_cast<GLsizei>(billboardVertices_.size() / 4 * 6);
        if (billboardRuns_.empty() || billboardRuns_.back().blend != b.blend)
            billboardRuns_.push_back({b.blend, first, 0});
        billboardRuns_.back().count += 6;
        // The corners go round the quad in order, as the index pattern 0,1,2 and 0,2,3 expects.
        billboardVertices_.push_back({b.position - along - across, {-1, -1}, b.color});
        billboardVertices_.push_back({b.position + along - across, {1, -1}, b.color});
        billboardVertices_.push_back({b.position + along + across, {1, 1}, b.color});
        billboardVertices_.push_back({b.position - along + across, {-1, 1}, b.color});
    }
    const std::size_t quads = pass.billboards.size();
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVertexBuffer_);
    if (quads > billboardCapacity_) {
        // Reserving double avoids a new allocation each time the count creeps up: 100 quads
        // reserve room for 200.
        billboardCapacity_ = quads * 2;
        glBufferData(GL_ARRAY_BUFFER, billboardCapacity_ * 4 * sizeof(BillboardVertex), nullptr,
                     GL_STREAM_DRAW);
        // The indices are the same two triangles per quad: written once per size.
        std::vector<std::uint32_t> indices;
        indices.reserve(billboardCapacity_ * 6);
        // Quad q owns vertices 4q to 4q + 3, so quad 1 gets the indices 4,5,6,4,6,7.
        for (std::uint32_t q = 0; q < billboardCapacity_; ++q)
            for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(q * 4 + corner);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIndexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, billboardVertices_.size() * sizeof(BillboardVertex),
                    billboardVertices_.data());
    billboardProgram_.Use();
    const Mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(billboardViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    // Billboards are hidden by the scene but do not hide one another.
    glDepthMask(GL_FALSE);
    // With culling off, a quad shows whichever way its corners wind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const BillboardRun& run : billboardRuns_) {
        // The picture's own alpha stays as the scene left it.
        if (run.blend == BillboardBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // The offset is in bytes: a run starting at index 12 begins at byte 48.
        glDrawElements(
            GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(run.first) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    // Puts back the blending and culling that RenderPass had set.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Draws the UI over the finished passes, one command at a time in list order. Mesh commands use
// the mesh program and everything else the UI program, so the state for flat drawing is set again
// only after a switch.
void GLRenderer::RenderUi(const RenderFrame& frame) {
    const UiDrawList& ui = frame.ui;
    if (ui.commands.empty()) return;
    glViewport(0, 0, width_, height_);
    // Must be bound before the index buffer, which would otherwise be attached to whichever vertex
    // array was bound last.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    const std::size_t vertexBytes = ui.vertices.size() * sizeof(UiVertex);
    // Grows to double the need, like the billboard buffers, but vertices and indices are tracked
    // separately.
    if (ui.vertices.size() > uiVertexCapacity_) {
        uiVertexCapacity_ = ui.vertices.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, uiVertexCapacity_ * sizeof(UiVertex), nullptr,
                     GL_STREAM_DRAW);
    }
    if (vertexBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, ui.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
    if (ui.indices.size() > uiIndexCapacity_) {
        uiIndexCapacity_ = ui.indices.size() * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, uiIndexCapacity_ * sizeof(std::uint32_t), nullptr,
                     GL_STREAM_DRAW);
    }
    if (!ui.indices.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ui.indices.size() * sizeof(std::uint32_t),
                        ui.indices.data());

    glDepthMask(GL_TRUE);
    // Without this, scene depth would hide meshes in the UI. The scissor test is off here, so the
    // whole window is cleared.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: alpha 0.5 over 0 gives
    // 0.5, where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool uiProgramBound = false;
    for (const UiCommand& command : ui.commands) {
        if (command.scissor) {
            glEnable(GL_SCISSOR_TEST);
            const Rect& r = command.scissorRect;
            glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                      static_cast<GLsizei>(std::max(0.0f, r.width)),
                      static_cast<GLsizei>(std::max(0.0f, r.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (command.kind == UiCommandKind::Mesh) {
            // Skipped before any state changes, so uiProgramBound remains true to what is bound.
            if (!command.mesh || !command.material) continue;
            uiProgramBound = false;
            // The shader uses the eye only for highlights, so a fixed point will do here. UI
            // meshes take no shadows.
            BindMeshProgram(frame, command.viewProjection, Vec3(0, 0, -1000), false);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            DrawItem item;
            item.mesh = command.mesh;
            item.material = command.material;
            item.model = command.model;
            DrawMesh(item, command.alpha);
            continue;
        }
        // A mesh command changes the program, vertex array, depth test and culling, so all four
        // are set again together.
        if (!uiProgramBound) {
            uiProgram_.Use();
            glUniform2f(uiScreen_, static_cast<float>(std::max(1, width_)),
                        static_cast<float>(std::max(1, height_)));
            glUniform1i(uiTexture_, 0);
            glBindVertexArray(uiVao_);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            uiProgramBound = true;
        }
        glUniform1i(uiCoverage_, command.textureMode == UiTextureMode::Coverage ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        // A command without a texture gets Texture::White(), which spares the shader an untextured
        // path.
        glBindTexture(GL_TEXTURE_2D,
                      Upload(command.texture ? *command.texture : *Texture::White()));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(command.firstIndex * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    // The last command may have left the scissor test on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Returns the GPU copy of a mesh, building it on first use or when the version differs; an edit
// that leaves the version alone is not picked up. The reference survives later inserts, as
// unordered_map does not move its elements, but not the entry's removal by CollectUnused.
GLRenderer::GpuMesh& GLRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.uid()];
    gpu.lastUsed = frameNumber_;
    // A new entry has vao 0. The version alone could not tell, since its default of 0 may equal
    // the mesh's own.
    if (gpu.vao && gpu.version == mesh.version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    gpu.version = mesh.version();
    const std::size_t n = mesh.vertices.size();
    std::vector<PackedVertex> packed(n);
    for (std::size_t i = 0; i < n; ++i) {
        PackedVertex& v = packed[i];
        std::memcpy(v.position, &mesh.vertices[i], sizeof v.position);
        // Normals, uvs and colours may be shorter than the vertex list: with 4 vertices and 3
        // normals, the last vertex gets the upward default.
        const Vec3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        std::memcpy(v.normal, &normal, sizeof v.normal);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        const Rgba8 c = Rgba8::FromColor(i < mesh.colors.size() ? mesh.colors[i] : Color(1));
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    // Indices past the vertex list would read outside the buffer: drop them.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Takes whole triangles only: 7 indices give triangles at 0 and 3 and leave index 6 out.
    // Adding to i, rather than subtracting from the unsigned size, avoids wrapping round on lists
    // shorter than two.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] >= n || mesh.indices[i + 1] >= n || mesh.indices[i + 2] >= n) continue;
        indices.insert(indices.end(), mesh.indices.begin() + i, mesh.indices.begin() + i + 3);
    }
    // Bound first so that the index buffer and attributes below are recorded in this mesh's vertex
    // array.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, packed.size() * sizeof(PackedVertex), packed.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    // Locations 0 to 3 match the layout qualifiers in kMeshVertex. The shadow shader uses the same
    // vertex array but reads only location 0.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes from 0..255 to 0..1.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    // Counts the indices kept, which may be fewer than the mesh holds.
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    return gpu;
}

// Returns the GL name of a texture, sending its pixels when they are new or changed. A refresh
// binds it to the active unit and a cache hit binds nothing, so callers bind the result
// themselves.
GLuint GLRenderer::Upload(const Texture& texture) {
    GpuTexture& gpu = textures_[texture.uid()];
    gpu.lastUsed = frameNumber_;
    if (gpu.id && gpu.version == texture.version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.version = texture.version();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Specifies the whole image again, so the size may change between versions.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    const bool mip = texture.filterMode == FilterMode::Trilinear;
    if (mip) UploadMipLevels(texture);
    // Filter and wrap settings are applied only during an upload, so a change to them shows once
    // the version changes too.
    const GLint mag = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter is chosen only when the levels exist; GL treats a texture with missing
    // levels as incomplete.
    const GLint min = mip ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture));
    return gpu.id;
}

// The texture must be bound to the active unit with level 0 already loaded.
void GLRenderer::UploadMipLevels(const Texture& texture) {
    // Sizes that Halvable turns down leave the whole chain to the driver.
    if (!MipLevels::Halvable(texture.width(), texture.height())) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    const std::vector<std::uint8_t>* above = &texture.pixels();
    std::vector<std::uint8_t> level;
    int w = texture.width(), h = texture.height();
    // Runs until both sides are 1. An 8x2 image that gets here yields 4x1, 2x1 and 1x1 as levels 1
    // to 3.
    for (GLint index = 1; w > 1 || h > 1; ++index) {
        // Half needs the size of the level above, so w and h shrink only afterwards. From the
        // second round on it reads from level itself, which is replaced only once the result is
        // complete.
        level = MipLevels::Half(*above, w, h);
        above = &level;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

// Frees uploads that have gone unused for kEvictAfterFrames. At frame 720 an entry last used in
// frame 120 goes, while one from frame 121 stays. A freed mesh or texture is simply uploaded again
// when next drawn.
void GLRenderer::CollectUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frameNumber_ - it->second.lastUsed < kEvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vertexBuffer);
        glDeleteBuffers(1, &it->second.indexBuffer);
        // erase returns the next entry, so the loop must not advance as well.
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameNumber_ - it->second.lastUsed < kEvictAfterFrames) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

// Copies the window's pixels into out, top row first. Returns false without touching out when
// there is no size yet, as before the first Render. A false at the end can also come from an error
// recorded earlier, and by then out has been filled.
bool GLRenderer::ReadPixels(ImageBuffer& out) {
    if (width_ <= 0 || height_ <= 0) return false;
    out.width = width_;
    out.height = height_;
    // The cast comes first so that the product is computed in size_t, not int.
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL reads bottom-up; images are top-down.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + y * row;
        std::uint8_t* b = out.rgba.data() + (height_ - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
