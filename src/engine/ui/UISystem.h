#pragma once
// The world's UI service: the screen size the canvases fit, the list of live
// canvases (sorted for drawing and raycasts), and the per-frame canvas update
// (dirty layouts, then dirty graphics) run at Render time before drawing.
// Created on demand by the first Canvas; the screen size is eng::Screen's.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/MathTypes.h"

namespace eng {

class Canvas;
class Graphic;
class LayoutController;
class RectTransform;
class World;

class UISystem : public WorldSystem {
  public:
    explicit UISystem(World& world) : world_(world) {}
    // The world's UISystem, added when missing.
    static UISystem& Get(World& world);

    // The screen (eng::Screen) in pixels; the platform sets it there.
    Vec2 screenSize() const;
    // Sets eng::Screen's size and refits the canvases at once.
    void SetScreenSize(Vec2 pixels);

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Active canvases, lowest sorting order first (drawing order); equal
    // orders keep the order in which they were enabled.
    const std::vector<Canvas*>& canvases() const;

    void AddLayoutController(LayoutController* controller);
    void RemoveLayoutController(LayoutController* controller);

    // Queued by LayoutRebuilder::MarkLayoutForRebuild; rebuilt in UpdateCanvases.
    void MarkLayoutDirty(RectTransform* rect);
    void UpdateCanvases();

    void Render() override { UpdateCanvases(); }

  private:
    // The root canvases' graphics in drawing order, gathered again only when
    // the world's structure changed.
    void GatherGraphics();

    World& world_;
    Vec2 screenSize_{540.0f, 960.0f};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<RectTransform>> dirtyLayouts_;
    std::vector<Ref<LayoutController>> controllers_;
    mutable std::vector<Canvas*> sorted_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<Graphic*> graphics_;
    std::vector<Graphic*> canvasGraphics_;
    bool graphicsGathered_ = false;
    std::uint64_t graphicsAt_ = 0;
    std::vector<Ref<RectTransform>> layoutQueue_;
};

}  // namespace eng
