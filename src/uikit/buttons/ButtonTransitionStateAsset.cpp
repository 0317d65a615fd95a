/*
 * Captures the current look of a graphic and of the button's label into the asset; a part that is
 * missing, or a target that is no Image, leaves the matching stored values unchanged.
 */
#include "uikit/buttons/ButtonTransitionStateAsset.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void ButtonTransitionStateAsset::Set(const CustomButton& button, const eng::Graphic* target) {
    if (target) {
        color = target->color();
        if (auto* image = dynamic_cast<const eng::Image*>(target)) sprite = image->sprite();
        material = target->material();
    }
    if (auto* label = button.GetComponentInChildren<eng::Text>(true)) {
        textMaterial = label->fontSharedMaterial();
        textColor = label->color();
    }
}

}  // namespace runmat
