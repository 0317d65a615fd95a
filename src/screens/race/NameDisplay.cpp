#include "screens/race/NameDisplay.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace runmat {

void NameDisplay::Init(const std::string& text) {
    if (!nameText) return;
    nameText->SetText(text);
    FitWidth();
}

void NameDisplay::FitWidth() {
    auto* rect = dynamic_cast<eng::RectTransform*>(&transform());
    if (!rect) return;
    if (baseSize_.x <= 0.0f) baseSize_ = rect->sizeDelta();
    // The text spans textShare of the label; a long name gets a wider label
    // so it reads on one line at about three quarters of its full size.
    const float wanted = nameText->preferredWidth() * 0.75f / textShare;
    const float width = std::clamp(wanted, baseSize_.x, baseSize_.x * maxWidthFactor);
    rect->SetSizeDelta({width, baseSize_.y});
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
