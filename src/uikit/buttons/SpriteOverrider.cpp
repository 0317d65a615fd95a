/*
 * Keeps the wanted override state apart from the image, so that it can be applied more than once.
 */
#include "uikit/buttons/SpriteOverrider.h"

namespace runmat {

void SpriteOverrider::Awake() {
    if (!image) image = GetComponent<eng::Image>();
}

void SpriteOverrider::SetUseOverrideSprite(bool value) {
    if (image) {
        image->SetOverrideSprite(value ? overrideSprite : nullptr);
        // Without an override material the image's material is never touched.
        if (overrideMaterial) image->SetMaterial(value ? overrideMaterial : nullptr);
    }
    // Stored even without an image, for ReapplyAtEndOfFrame to use.
    m_UseOverrideSprite = value;
}

void SpriteOverrider::Start() {
    StartRoutine(ReapplyAtEndOfFrame());
}

eng::Routine SpriteOverrider::ReapplyAtEndOfFrame() {
    co_await eng::EndOfFrame();
    SetUseOverrideSprite(m_UseOverrideSprite);
}

}  // namespace runmat
