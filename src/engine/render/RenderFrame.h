#pragma once
// One frame to draw, as plain data: the key light, one pass per camera (in
// depth order) with its opaque and transparent draws and its billboards
// (particles), then the UI draw list on top. RenderSystem fills it from the scene; a Renderer
// backend draws it. Pointers refer to meshes, materials and textures owned by the scene and stay
// valid until the frame's Render call returns.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"

namespace eng {

class Mesh;
class Material;
class Texture;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float viewDepth = 0.0f;  // distance along the camera's forward (sorting)
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

// How a billboard mixes into the picture: over it (dust, smoke) or added to
// it (sparks, glow; order-free and never darker).
enum class BillboardBlend : std::uint8_t { Alpha, Additive };

// A camera-facing disc that fades to its rim. A non-zero stretch makes it a
// streak along that direction on screen, reaching |stretch| (world units)
// further out on either side of the position, `size` across.
struct Billboard {
    Vec3 position{0.0f};
    Vec3 stretch{0.0f};
    float size = 1.0f;  // diameter, world units
    Color color{1.0f};
    BillboardBlend blend = BillboardBlend::Alpha;
    float viewDepth = 0.0f;
};

struct CameraPass {
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
    std::vector<DrawItem> opaque;       // front to back
    std::vector<DrawItem> transparent;  // back to front
    std::vector<Billboard> billboards;  // back to front, after the transparent draws
};

struct LightState {
    bool present = false;
    Vec3 direction{0.3f, -1.0f, 0.4f};  // where the light travels (normalised)
    Color color{1.0f};
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
    float shadowStrength = 0.0f;
    // World -> light clip space of the shadow map; valid when shadowStrength > 0.
    Mat4 shadowViewProjection{1.0f};
    std::vector<DrawItem> shadowCasters;
};

// A vertex of the UI: canvas pixels from the bottom left of the screen.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

enum class UiCommandKind : std::uint8_t {
    Quads,  // triangles from the UI vertex list with a texture
    Mesh,   // a 3D mesh under the canvas, drawn in canvas space
};

// How a quad's texture is read: colour images, or single-channel coverage
// (glyph atlases store coverage in alpha and are tinted by vertex colour).
enum class UiTextureMode : std::uint8_t { Color, Coverage };

struct UiCommand {
    UiCommandKind kind = UiCommandKind::Quads;
    const Texture* texture = nullptr;  // nullptr: white
    UiTextureMode textureMode = UiTextureMode::Color;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool scissor = false;
    Rect scissorRect;  // screen pixels from the bottom left
    // Mesh commands: the mesh, its material, and model -> clip for canvas space.
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    Mat4 viewProjection{1.0f};
    float alpha = 1.0f;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    LightState light;
    std::vector<CameraPass> passes;
    UiDrawList ui;

    // Keeps the vectors' storage so a steady frame allocates nothing.
    void Clear() {
        light.present = false;
        light.shadowCasters.clear();
        for (CameraPass& p : passes) {
            p.opaque.clear();
            p.transparent.clear();
            p.billboards.clear();
        }
        passCount = 0;
        ui.Clear();
    }
    CameraPass& AddPass() {
        if (passCount == passes.size()) passes.emplace_back();
        return passes[passCount++];
    }
    std::size_t passCount = 0;
};

}  // namespace eng
