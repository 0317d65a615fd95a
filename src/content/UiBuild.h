#pragma once
// Small builders the templates share for UI nodes: anchored rectangles,
// sprite images, bold labels and toolkit buttons with the press look. All
// sizes are on the 1080x1920 reference canvas. Call inside a BuildScope.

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
};

}  // namespace runmat::content
