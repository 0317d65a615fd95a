#pragma once
// One look of a button (a settings asset shared by templates): image colour,
// sprite and material, label colour and material, a scale factor with the
// easing used when the button leaves this look, and a position offset.

#include <memory>

#include "engine/anim/Ease.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Graphic;
class Material;
class Sprite;
}  // namespace eng

namespace runmat {

class CustomButton;

struct ButtonTransitionStateAsset {
    eng::Color color{1.0f};
    eng::Color textColor{1.0f};
    std::shared_ptr<eng::Material> textMaterial;
    std::shared_ptr<eng::Sprite> sprite;
    std::shared_ptr<eng::Material> material;
    float scaleFactor = 1.0f;
    eng::Ease easeFromScaleMode = eng::Ease::Linear;
    eng::Vec2 positionOffset{0.0f};

    // Copies the look of the graphic (colour, sprite, material) and of the
    // button's first label (font material, colour).
    void Set(const CustomButton& button, const eng::Graphic* targetGraphic);
};

}  // namespace runmat
