#pragma once
// Small builders the templates share for UI nodes: anchored rectangles,
// sprite images, bold labels, toolkit buttons with the press look, rounded
// panels with their soft shadow, the safe-area root and the player's badge.
// All sizes are on the 1080x1920 reference canvas. Call inside a BuildScope.

#include <string>

#include "engine/math/MathTypes.h"

namespace eng {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace eng

namespace runmat {
class CustomButton;
}

namespace runmat::content {

class UiBuild {
  public:
    static eng::RectTransform& Rect(eng::SceneObject* o);
    static eng::SceneObject* Node(eng::World& w, const std::string& name, eng::Transform* parent,
                                  eng::Vec2 min, eng::Vec2 max,
                                  eng::Vec2 offsetMin = eng::Vec2(0.0f),
                                  eng::Vec2 offsetMax = eng::Vec2(0.0f));
    static eng::SceneObject* Stretched(eng::World& w, const std::string& name,
                                       eng::Transform* parent);
    static eng::Image* AddImage(eng::World& w, eng::SceneObject* o, const char* sprite,
                                eng::Color color);
    static eng::Text* AddText(eng::SceneObject* o, int size, eng::Color color, bool bold);
    // A sprite button with a bold label; `sprite` names a "Sprites/..." image.
    static CustomButton* MakeButton(eng::World& w, const std::string& name, eng::Transform* parent,
                                    eng::Vec2 min, eng::Vec2 max, const char* sprite,
                                    const std::string& label);
    // A label filling a rectangle of its parent.
    static eng::Text* Label(eng::World& w, const std::string& name, eng::Transform* parent,
                            eng::Vec2 min, eng::Vec2 max, int size, eng::Color color, bool bold);

    // Type scale of the reference canvas.
    static constexpr int kBody = 40;
    static constexpr int kButton = 52;
    static constexpr int kTitle = 64;
    static constexpr int kBig = 112;

    // A rounded panel (a "Sprites/..." 9-slice) over a soft shadow 12 px
    // below it; the shadow is a sibling drawn first, so the panel's children
    // stay the panel's own.
    static eng::SceneObject* ShadowedPanel(eng::World& w, const std::string& name,
                                           eng::Transform* parent, eng::Vec2 min, eng::Vec2 max,
                                           const char* sprite = "Sprites/Panel");
    // A bold 64 px title in ink.
    static eng::Text* Title(eng::World& w, const std::string& name, eng::Transform* parent,
                            eng::Vec2 min, eng::Vec2 max, const std::string& text);
    // A sprite icon that keeps its aspect inside its rectangle.
    static eng::Image* Icon(eng::World& w, const std::string& name, eng::Transform* parent,
                            eng::Vec2 min, eng::Vec2 max, const char* sprite);
    // A full-canvas node fitted to the device's safe area (notch, home
    // gesture): everything the player must reach goes under it.
    static eng::SceneObject* SafeArea(eng::World& w, const std::string& name,
                                      eng::Transform* parent);
    // The mark of the player's own things: a star and a "YOU" ribbon, told
    // apart from the others by shape and word, not by colour alone.
    static eng::SceneObject* PlayerBadge(eng::World& w, eng::Transform* parent, eng::Vec2 min,
                                         eng::Vec2 max);
};

}  // namespace runmat::content
