/*
 * Turns the active UI canvases into an ordered list of draw commands with shared vertex and index
 * buffers. Collect refreshes the canvases, then PaintTree walks each root canvas depth first,
 * passing alpha down and looking up the clip rectangle per object. Images, raw images and text
 * become quads or triangles through AddQuad and AddTriangles, which CommandFor batches; other
 * graphics and mesh renderers become one mesh command per pass. Commands hold plain pointers to
 * textures, materials and meshes, so these must stay alive until the frame is drawn. List order is
 * paint order.
 */
#include "engine/platform/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

// Canvas units per sprite pixel: sprites are authored at 100 pixels per unit.
float UnitsPerPixel(const Sprite& sprite) {
    // A sprite with 200 pixels per unit gives 0.5 canvas units per pixel, and one with 100 gives
    // 1.
    return 100.0f / sprite.pixelsPerUnit();
}

// Interpolates each axis with its own factor, so a tile can be cut differently in x and y.
Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}

// Where a ray from `centre` at `angle` (radians, 0 = +x, counter-clockwise)
// leaves the rectangle.
Vec2 RayToRectEdge(Vec2 centre, float angle, Vec2 min, Vec2 max) {
    // Each axis the ray moves along gives a distance to the side it heads for, and the smallest is
    // where it leaves. From (0, 0) in a rectangle reaching (100, 50), an angle of 0 gives t = 100.
    const Vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // The small threshold matters when the centre lies on an edge. At an angle of pi the float
    // sine is a tiny non-zero number, and without the threshold the side under the centre would
    // give a distance of 0 and collapse the fan there.
    if (d.x > 1e-6f) t = std::min(t, (max.x - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (min.x - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (max.y - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (min.y - centre.y) / d.y);
    return centre + d * std::max(0.0f, t);
}

}  // namespace

// This material is the fallback for UI meshes that bring none of their own. It is copied before
// tinting, so it keeps its own colour.
CanvasPainter::CanvasPainter(World& world) : world_(world) {
    meshMaterial_ = std::make_shared<Material>(ShaderKind::Unlit, "UI mesh");
}

// True only for an object that itself carries a root canvas. A nested canvas gives false, as it is
// painted within its root's tree.
bool CanvasPainter::DrawsSubtree(const SceneObject& object) const {
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

// Returns the cached texture for a sprite, creating or refreshing it as needed, and null without a
// sprite. The pointer belongs to the cache entry.
const Texture* CanvasPainter::TextureFor(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return nullptr;
    // The key is the sprite's address and the entry holds only a weak reference, so the cache does
    // not keep sprites alive.
    SpriteTexture& entry = sprites_[sprite.get()];
    // A new sprite at a freed sprite's address must not reuse its pixels.
    if (entry.sprite.lock() != sprite || !entry.texture ||
        entry.texture->width() != sprite->textureWidth() ||
        entry.texture->height() != sprite->textureHeight()) {
        entry = SpriteTexture{sprite,
                              std::make_shared<Texture>(sprite->textureWidth(),
                                                        sprite->textureHeight(), sprite->name()),
                              0};
        entry.texture->wrapMode = TextureWrapMode::Clamp;
        entry.texture->filterMode = FilterMode::Bilinear;
    }
    // Pixels are uploaded only when the version differs, so a change to a sprite's pixels shows up
    // only if its version changes too.
    if (entry.version != sprite->version()) {
        entry.texture->SetPixels(sprite->pixels());
        entry.version = sprite->version();
    }
    return entry.texture.get();
}

void CanvasPainter::Collect(RenderFrame& frame) {
    // Entries of freed sprites are dropped every 600 frames, about ten seconds at 60 frames a
    // second, rather than searched for in each one.
    if (++frames_ % 600 == 0)
        std::erase_if(sprites_, [](auto& e) { return e.second.sprite.expired(); });
    // The previous frame's commands point at these materials, so they are released only when a new
    // frame is collected.
    frameMaterials_.clear();
    UISystem* ui = world_.GetSystem<UISystem>();
    if (!ui) return;
    // Must come before the walk, which reads the canvases' transforms and rectangles.
    ui->UpdateCanvases();
    // Under a root canvas world units are screen pixels; nearer is lower z.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // glm::ortho looks down negative z, so z is flipped to make lower values nearer. World z of
    // -100 maps to a depth of -0.01 and 100 to 0.01. Content beyond 10000 either way is cut off.
    canvasProjection_ = glm::ortho(0.0f, w, 0.0f, h, -10000.0f, 10000.0f) *
                        glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    for (Canvas* canvas : ui->canvases()) {
        if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
        PaintTree(canvas->gameObject(), frame, 1.0f);
    }
}

// Paints an object's own components before its children, and children in index order, so later
// siblings and deeper objects cover earlier ones.
void CanvasPainter::PaintTree(SceneObject& object, RenderFrame& frame, float parentAlpha) {
    if (!object.activeInHierarchy()) return;
    float alpha = parentAlpha;
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (!group || !group->isActiveAndEnabled()) continue;
        // Group alphas multiply down the tree: 0.5 from the parents and 0.4 here give 0.2. A group
        // that ignores its parents starts again at 0.4.
        alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();
    }
    // Nothing of this object or its descendants is painted at zero alpha.
    if (alpha <= 0.0f) return;
    State state;
    state.alpha = alpha;
    if (const auto clip = RectMask2D::ClipRect(object, false)) {
        state.clipped = true;
        state.clip = *clip;
    }
    const auto* mask = object.GetComponent<Mask>();
    for (const auto& c : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) {
            if (!graphic->isActiveAndEnabled()) continue;
            // A mask may hide its own object's graphics. The children are still visited below.
            if (mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic) continue;
            PaintGraphic(*graphic, state, frame);
        } else if (auto* renderer = dynamic_cast<MeshRenderer*>(c.get())) {
            if (!renderer->IsVisible() || !renderer->sharedMaterial()) continue;
            PaintMesh(*renderer->mesh(), renderer->sharedMaterial().get(),
                      renderer->transform().localToWorldMatrix(), state, frame);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        PaintTree(*object.ChildAt(i), frame, alpha);
}

void CanvasPainter::PaintGraphic(Graphic& graphic, const State& state, RenderFrame& frame) {
    if (auto* image = dynamic_cast<Image*>(&graphic)) return PaintImage(*image, state, frame);
    if (auto* raw = dynamic_cast<RawImage*>(&graphic)) return PaintRawImage(*raw, state, frame);
    if (auto* text = dynamic_cast<Text*>(&graphic)) return PaintText(*text, state, frame);
    // Other graphics (UI meshes) hand over a mesh in canvas units, drawn once
    // per material slot (extra slots are extra passes).
    const CanvasRendererData& data = graphic.canvasRenderer();
    // A graphic that has no mesh yet draws nothing.
    if (!data.mesh) return;
    // The state is copied because a graphic may opt out of clipping, and that must not affect the
    // object's other components.
    State meshState = state;
    if (const auto* maskable = dynamic_cast<const MaskableGraphic*>(&graphic))
        meshState.clipped = state.clipped && maskable->maskable;
    // There is at least one pass even without materials. Slot 0 falls back to the graphic's own
    // material and then to meshMaterial_, while later empty slots are skipped.
    const std::size_t passes = std::max<std::size_t>(1, data.materials.size());
    for (std::size_t i = 0; i < passes; ++i) {
        std::shared_ptr<Material> material =
            i < data.materials.size() ? data.materials[i] : nullptr;
        if (!material && i == 0) material = graphic.materialForRendering();
        if (!material && i > 0) continue;
        // The tint is the canvas renderer's (mesh graphics put their colour
        // there): draw a copy of the material, kept until the next frame is
        // collected.
        auto tinted = std::make_shared<Material>(material ? *material : *meshMaterial_);
        // The tint multiplies the copy's colour, so the shared material is left alone and two
        // graphics can tint it differently.
        tinted->color *= data.color;
        if (data.texture) tinted->mainTexture = data.texture;
        frameMaterials_.push_back(tinted);
        PaintMesh(*data.mesh, tinted.get(), graphic.transform().localToWorldMatrix(), meshState,
                  frame);
    }
}

// Alpha travels in the command here, whereas quads carry it in their vertex colours. Vertices stay
// in local space, with the model matrix placing them.
void CanvasPainter::PaintMesh(const Mesh& mesh, const Material* material, const Mat4& model,
                              const State& state, RenderFrame& frame) {
    UiCommand command;
    command.kind = UiCommandKind::Mesh;
    command.mesh = &mesh;
    command.model = model;
    command.viewProjection = canvasProjection_;
    command.alpha = state.alpha;
    command.scissor = state.clipped;
    command.scissorRect = state.clip;
    command.material = material;
    frame.ui.commands.push_back(command);
}

UiCommand& CanvasPainter::CommandFor(RenderFrame& frame, const Texture* texture, UiTextureMode mode,
                                     const State& state) {
    auto& commands = frame.ui.commands;
    // Only the last command may be extended, because merging further back would change the paint
    // order. Quads with textures A, B, A need three commands, or the third quad would end up under
    // B. The clip rectangles are compared only when clipping is on.
    if (!commands.empty()) {
        UiCommand& last = commands.back();
        const bool sameClip =
            last.scissor == state.clipped && (!state.clipped || last.scissorRect == state.clip);
        if (last.kind == UiCommandKind::Quads && last.texture == texture &&
            last.textureMode == mode && sameClip &&
            last.firstIndex + last.indexCount == frame.ui.indices.size())
            return last;
    }
    UiCommand command;
    command.texture = texture;
    command.textureMode = mode;
    command.firstIndex = static_cast<std::uint32_t>(frame.ui.indices.size());
    command.scissor = state.clipped;
    command.scissorRect = state.clip;
    // The returned reference points into the vector, so it is valid only until the next command is
    // added. Callers finish their quad or triangles before asking again.
    commands.push_back(command);
    return commands.back();
}

void CanvasPainter::AddQuad(RenderFrame& frame, const Mat4& toWorld, const Quad& q, Color color,
                            const Texture* texture, UiTextureMode mode, const State& state) {
    // Empty or inverted quads are dropped before CommandFor, so they leave no empty command
    // behind. Sliced images rely on this for borders of zero width.
    if (q.max.x <= q.min.x || q.max.y <= q.min.y) return;
    UiCommand& command = CommandFor(frame, texture, mode, state);
    auto& ui = frame.ui;
    const auto base = static_cast<std::uint32_t>(ui.vertices.size());
    // Group alpha goes into the vertex colour, so quads of different alpha can share one command.
    color.a *= state.alpha;
    const Vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
    const Vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec4 p = toWorld * Vec4(corners[i], 0.0f, 1.0f);
        ui.vertices.push_back({Vec2(p), uvs[i], color});
    }
    // Two triangles share the diagonal from corner 0 to corner 2. With base 8 the indices are 8,
    // 9, 10 and 8, 10, 11.
    ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    command.indexCount += 6;
}

// Takes loose triangles, three positions and uvs for each, so count must be a multiple of three.
// No vertices are shared.
void CanvasPainter::AddTriangles(RenderFrame& frame, const Mat4& toWorld, const Vec2* positions,
                                 const Vec2* uvs, std::size_t count, Color color,
                                 const Texture* texture, const State& state) {
    UiCommand& command = CommandFor(frame, texture, UiTextureMode::Color, state);
    auto& ui = frame.ui;
    color.a *= state.alpha;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec4 p = toWorld * Vec4(positions[i], 0.0f, 1.0f);
        ui.indices.push_back(static_cast<std::uint32_t>(ui.vertices.size()));
        ui.vertices.push_back({Vec2(p), uvs[i], color});
    }
    command.indexCount += static_cast<std::uint32_t>(count);
}

// Maps the image's type to quads or a fan. Simple, sliced and tiled images return from the switch,
// while filled ones go on to the code below it.
void CanvasPainter::PaintImage(Image& image, const State& state, RenderFrame& frame) {
    const std::shared_ptr<Sprite>& sprite = image.activeSprite();
    const Texture* texture = TextureFor(sprite);
    const Mat4& toWorld = image.transform().localToWorldMatrix();
    const Rect r = image.DrawRect();
    const Color color = image.color();
    Vec2 uvMin(0.0f), uvMax(1.0f);
    if (sprite) {
        const Vec2 size(sprite->textureWidth(), sprite->textureHeight());
        // Turns the sprite's pixel rectangle into texture fractions: pixels 64 to 128 of a 256
        // pixel wide texture become 0.25 to 0.5.
        uvMin = sprite->rect().min() / size;
        uvMax = sprite->rect().max() / size;
    }
    const Vec2 min = r.min(), max = r.max();
    // Sliced and Tiled read the sprite's border and size, so without a sprite they fall back to
    // Simple. Filled works without one.
    const ImageType type =
        sprite ? image.type()
               : (image.type() == ImageType::Filled ? ImageType::Filled : ImageType::Simple);
    switch (type) {
        case ImageType::Simple:
            AddQuad(frame, toWorld, {min, max, uvMin, uvMax}, color, texture, UiTextureMode::Color,
                    state);
            return;
        case ImageType::Sliced: {
            // Borders in canvas units, shrunk together when the rectangle is smaller.
            const Vec4 b = sprite->border() * UnitsPerPixel(*sprite);
            const Vec2 size = max - min;
            // With borders of 30 and 30 in a width of 40 the factor is 40 / 60, so each border
            // becomes 20 wide and the middle column vanishes.
            const float sx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
            const float sy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
            const float xs[4] = {min.x, min.x + b.x * sx, max.x - b.z * sx, max.x};
            const float ys[4] = {min.y, min.y + b.y * sy, max.y - b.w * sy, max.y};
            const Vec2 tex(sprite->textureWidth(), sprite->textureHeight());
            const Vec4 bp = sprite->border();
            // The uvs keep the full border even when the positions shrink, so a narrow image
            // squeezes its borders instead of cropping them.
            const float us[4] = {uvMin.x, uvMin.x + bp.x / tex.x, uvMax.x - bp.z / tex.x, uvMax.x};
            const float vs[4] = {uvMin.y, uvMin.y + bp.y / tex.y, uvMax.y - bp.w / tex.y, uvMax.y};
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 3; ++x) {
                    if (x == 1 && y == 1 && !image.fillCenter) continue;
                    AddQuad(frame, toWorld,
                            {{xs[x], ys[y]},
                             {xs[x + 1], ys[y + 1]},
                             {us[x], vs[y]},
                             {us[x + 1], vs[y + 1]}},
                            color, texture, UiTextureMode::Color, state);
                }
            }
            return;
        }
        case ImageType::Tiled: {
            const Vec2 tile = sprite->size() * UnitsPerPixel(*sprite);
            // A tile without size would mean dividing by zero in the counts below.
            if (tile.x <= 0.0f || tile.y <= 0.0f) return;
            // Whole tiles from the bottom left; the last row and column are cut.
            const int cols = std::min(256, static_cast<int>(std::ceil((max.x - min.x) / tile.x)));
            const int rows = std::min(256, static_cast<int>(std::ceil((max.y - min.y) / tile.y)));
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < cols; ++x) {
                    const Vec2 a = min + Vec2(x, y) * tile;
                    const Vec2 bEnd = glm::min(a + tile, max);
                    // The share of the tile that fits also cuts its uvs, so the last tile is
                    // cropped, not squashed. In the example above it is 0.5 in x.
                    const Vec2 t = (bEnd - a) / tile;
                    AddQuad(frame, toWorld, {a, bEnd, uvMin, Lerp2(uvMin, uvMax, t)}, color,
                            texture, UiTextureMode::Color, state);
                }
            }
            return;
        }
        case ImageType::Filled:
            break;
    }
    const float amount = Mathf::Clamp01(image.fillAmount());
    if (amount <= 0.0f) return;
    if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Position and uv are cut by the same share, so the picture is revealed rather than
        // stretched. At 0.25 of a width from 0 to 200, origin 0 covers 0 to 50 and any other
        // origin 150 to 200.
        Quad q{min, max, uvMin, uvMax};
        const float length = (max[axis] - min[axis]) * amount;
        const float uvLength = (uvMax[axis] - uvMin[axis]) * amount;
        if (image.fillOrigin == 0) {
            q.max[axis] = min[axis] + length;
            q.uvMax[axis] = uvMin[axis] + uvLength;
        } else {
            q.min[axis] = max[axis] - length;
            q.uvMin[axis] = uvMax[axis] - uvLength;
        }
        AddQuad(frame, toWorld, q, color, texture, UiTextureMode::Color, state);
        return;
    }
    // Radial fills: a fan around the pivot point of the method, swept from
    // the origin edge by fillAmount of the method's full angle.
    float sweep = 2.0f * Mathf::PI;
    Vec2 centre = (min + max) * 0.5f;
    float start = -0.5f * Mathf::PI;  // 360: from the bottom
    // Masking keeps the table index between 0 and 3 whatever the value is.
    const int origin = image.fillOrigin & 3;
    if (image.fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left
        start = starts[origin] * Mathf::PI;
    } else if (image.fillMethod == FillMethod::Radial180) {
        // The pivot is the middle of one side (bottom, left, top, right), and the start angle runs
        // along that side, so a counter-clockwise half turn covers the whole rectangle.
        sweep = Mathf::PI;
        const Vec2 centres[4] = {
            {centre.x, min.y}, {min.x, centre.y}, {centre.x, max.y}, {max.x, centre.y}};
        const float starts[4] = {0.0f, -0.5f, 1.0f, 0.5f};
        centre = centres[origin];
        start = starts[origin] * Mathf::PI;
    } else {
        // The pivot is a corner, in the order bottom left, top left, top right, bottom right. From
        // each start a counter-clockwise quarter turn covers the rectangle.
        sweep = 0.5f * Mathf::PI;
        const Vec2 corners[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
        const float starts[4] = {0.0f, -0.5f, 1.0f, 0.5f};
        centre = corners[origin];
        start = starts[origin] * Mathf::PI;
    }
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    // A clockwise 90/180 sweep starts from the far edge of the method's quarter.
    if (image.fillMethod != FillMethod::Radial360 && image.fillClockwise) start += sweep;
    // A full circle gets 48 steps, so a step spans at most 7.5 degrees. A full-circle fill of 0.3
    // needs 14.4, rounded up to 15, and small fills still get 2.
    const int steps =
        std::max(2, static_cast<int>(std::ceil(48.0f * amount * sweep / (2.0f * Mathf::PI))));
    const Vec2 size = max - min;
    auto uvAt = [&](Vec2 p) {
        // The lower bound on the size avoids dividing by zero for a rectangle with no width or
        // height.
        return Lerp2(uvMin, uvMax, (p - min) / glm::max(size, Vec2(1e-6f)));
    };
    Vec2 positions[3], uvs[3];
    Vec2 previous = RayToRectEdge(centre, start, min, max);
    for (int i = 1; i <= steps; ++i) {
        // Angles are worked out from the start each time, so rounding errors do not build up and
        // the last step lands on the full amount.
        const float a = start + direction * sweep * amount * i / steps;
        const Vec2 next = RayToRectEdge(centre, a, min, max);
        positions[0] = centre;
        positions[1] = previous;
        positions[2] = next;
        for (int k = 0; k < 3; ++k)
            uvs[k] = uvAt(positions[k]);
        AddTriangles(frame, toWorld, positions, uvs, 3, color, texture, state);
        // Each triangle begins where the last one ended, which leaves no gaps in the fan.
        previous = next;
    }
}

// The uv rectangle is used as given and the texture is the image's own, so the sprite cache plays
// no part.
void CanvasPainter::PaintRawImage(RawImage& image, const State& state, RenderFrame& frame) {
    const Rect r = image.rectTransform().rect();
    const Rect uv = image.uvRect;
    AddQuad(frame, image.transform().localToWorldMatrix(), {r.min(), r.max(), uv.min(), uv.max()},
            image.color(), image.texture().get(), UiTextureMode::Color, state);
}

// Draws one quad per visible glyph from the shared atlas, and nothing for empty text or without a
// font.
void CanvasPainter::PaintText(Text& text, const State& state, RenderFrame& frame) {
    if (text.text().empty()) return;
    const TextLayout& layout = text.layout();
    std::shared_ptr<Font> font = text.font();
    if (!font) return;
    const Mat4& toWorld = text.transform().localToWorldMatrix();
    // Rasterise at the size the glyphs will cover on screen, so scaled
    // canvases stay crisp.
    const float scale = glm::length(Vec3(toWorld[1]));
    const int pixelSize = std::max(1, static_cast<int>(std::lround(layout.fontSize * scale)));
    // Atlas sizes are in screen pixels, while the quad is placed in local units that toWorld
    // scales up again. At scale 2 each pixel therefore counts as 0.5, and a zero scale avoids the
    // division.
    const float toLocal = scale > 0.0f ? 1.0f / scale : 1.0f;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const GlyphAtlas::Entry* entry = glyphs_.Find(*font, pixelSize, glyph.codepoint);
        // Glyphs without an entry or without width, as a space may be, need no quad. Their advance
        // is already part of the layout's positions.
        if (!entry || entry->size.x <= 0.0f) continue;
        const Vec2 pen(glyph.x, glyph.y);
        const Vec2 a = pen + entry->offset * toLocal;
        const Vec2 b = a + entry->size * toLocal;
        // Coverage mode keeps text apart from colour quads in CommandFor, while neighbouring
        // glyphs with the same texture and clip share a command.
        AddQuad(frame, toWorld, {a, b, entry->uv.min(), entry->uv.max()}, text.color(),
                glyphs_.texture().get(), UiTextureMode::Coverage, state);
    }
}

}  // namespace eng
