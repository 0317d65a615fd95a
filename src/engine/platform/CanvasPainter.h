#pragma once
// Draws the UI canvases over the 3D scene: walks every root Canvas in
// sorting order and its tree in hierarchy order, turning Images (simple,
// sliced, tiled, filled), RawImages and Texts (through a glyph atlas) into
// textured quads in screen pixels, and MeshRenderers and UI meshes under a
// canvas into meshes drawn in canvas space. RectMask2D clips by scissor;
// CanvasGroup alphas multiply into every colour. The cameras skip canvas
// subtrees. Added to the RenderSystem by the App.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/platform/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace eng {

class Graphic;
class Image;
class RawImage;
class Sprite;
class Text;
class World;

class CanvasPainter final : public RenderOverlay {
  public:
    explicit CanvasPainter(World& world);

    void Collect(RenderFrame& frame) override;
    bool DrawsSubtree(const SceneObject& object) const override;

    GlyphAtlas& glyphs() { return glyphs_; }
    // The texture holding a sprite's pixels, refreshed when the sprite changes.
    const Texture* TextureFor(const std::shared_ptr<Sprite>& sprite);

  private:
    struct State {
        float alpha = 1.0f;
        bool clipped = false;
        Rect clip;
    };
    struct Quad {
        Vec2 min, max;      // local rectangle corners
        Vec2 uvMin, uvMax;  // texture corners
    };

    void PaintTree(SceneObject& object, RenderFrame& frame, float parentAlpha);
    void PaintGraphic(Graphic& graphic, const State& state, RenderFrame& frame);
    void PaintImage(Image& image, const State& state, RenderFrame& frame);
    void PaintRawImage(RawImage& image, const State& state, RenderFrame& frame);
    void PaintText(Text& text, const State& state, RenderFrame& frame);
    void PaintMesh(const Mesh& mesh, const Material* material, const Mat4& model,
                   const State& state, RenderFrame& frame);

    // Appends a quad (local corners through `toWorld`) to the draw list,
    // merging into the previous command when it draws the same way.
    void AddQuad(RenderFrame& frame, const Mat4& toWorld, const Quad& q, Color color,
                 const Texture* texture, UiTextureMode mode, const State& state);
    void AddTriangles(RenderFrame& frame, const Mat4& toWorld, const Vec2* positions,
                      const Vec2* uvs, std::size_t count, Color color, const Texture* texture,
                      const State& state);
    UiCommand& CommandFor(RenderFrame& frame, const Texture* texture, UiTextureMode mode,
                          const State& state);

    struct SpriteTexture {
        std::weak_ptr<Sprite> sprite;
        std::shared_ptr<Texture> texture;
        std::uint32_t version = 0;
    };

    World& world_;
    GlyphAtlas glyphs_;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::shared_ptr<Material> meshMaterial_;
    // Materials of UI meshes tinted this frame; kept until the next Collect.
    std::vector<std::shared_ptr<Material>> frameMaterials_;
    Mat4 canvasProjection_{1.0f};
    std::int64_t frames_ = 0;
};

}  // namespace eng
