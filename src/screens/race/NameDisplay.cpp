#include "screens/race/NameDisplay.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace runmat {

void NameDisplay::Init(const std::string& text) {
    if (nameText) nameText->SetText(text);
}

void NameDisplay::SetOpacity(float opacity) {
    if (canvasGroup && canvasGroup->alpha() != opacity) canvasGroup->SetAlpha(opacity);
}

void NameDisplay::SetColour(eng::Color colour) {
    if (nameText) nameText->SetColor(colour);
    if (arrowImg) arrowImg->SetColor(colour);
}

void NameDisplay::SetStar(bool on) {
    if (star && star->activeSelf() != on) star->SetActive(on);
}

}  // namespace runmat
