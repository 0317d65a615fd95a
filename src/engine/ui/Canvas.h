#pragma once
// The root of a UI tree, drawn over the 3D scene in screen space. A root
// canvas scales with the screen from its reference resolution (1080x1920
// portrait by default; matchWidthOrHeight blends width and height matching
// in log space, as designers expect) and sizes its RectTransform to
// screen / scaleFactor. World units under a root canvas are screen pixels,
// origin at the bottom left. Nested canvases only group and sort.

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {

class RectTransform;
class World;

class Canvas : public Behaviour {
  public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches width, 1 height, between blends.
    float matchWidthOrHeight = 0.5f;
    // Higher orders draw on top and receive pointers first.
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    float scaleFactor() const { return scaleFactor_; }
    // Canvas size in canvas units (the root RectTransform's size).
    Vec2 size() const;
    RectTransform& rectTransform() const;

    // Fits the root rectangle to a screen of this size (pixels).
    void Refresh(Vec2 screenSize);
    // Layout, then geometry of dirty graphics, for every canvas of the world.
    static void ForceUpdateCanvases(World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float scaleFactor_ = 1.0f;
};

}  // namespace eng
