#pragma once
// One floating label over a belt object: its name above a pointer, coloured
// as a whole, faded as a whole through its canvas group. The player's own
// labels also show the star, so they read without their colour.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace runmat {

class NameDisplay : public eng::Behaviour {
  public:
    eng::Text* nameText = nullptr;
    eng::Image* arrowImg = nullptr;
    eng::CanvasGroup* canvasGroup = nullptr;
    eng::SceneObject* star = nullptr;

    void Init(const std::string& text);
    void SetOpacity(float opacity);
    void SetColour(eng::Color colour);
    void SetStar(bool on);
};

}  // namespace runmat
