#pragma once
// One floating label over a belt object: its name above a pointer, coloured
// as a whole, faded as a whole through its canvas group. The player's own
// labels also show the star, so they read without their colour. A long name
// widens the label (up to a limit) rather than wrapping to a second line.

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
    // The share of the label's width the name may use, and how far a long
    // name may widen the label beyond its built size.
    float textShare = 0.72f;
    float maxWidthFactor = 1.8f;

    void Init(const std::string& text);
    void SetOpacity(float opacity);
    void SetColour(eng::Color colour);
    void SetStar(bool on);

  private:
    void FitWidth();
    eng::Vec2 baseSize_{0.0f};
};

}  // namespace runmat
