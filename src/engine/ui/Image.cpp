/*
 * Holds the sprite choice and draw settings of an image and turns them into a draw rectangle and
 * preferred sizes. Drawing, native size and preferred size go through activeSprite(), so an
 * override sprite changes all three at once. Each setter here stores its value and then marks the
 * vertices dirty.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace eng {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    SetVerticesDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    overrideSprite_ = std::move(s);
    SetVerticesDirty();
}

const std::shared_ptr<Sprite>& Image::activeSprite() const {
    return overrideSprite_ ? overrideSprite_ : sprite_;
}

void Image::SetType(ImageType t) {
    type_ = t;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool keep) {
    preserveAspect_ = keep;
    SetVerticesDirty();
}

Rect Image::DrawRect() const {
    Rect r = rectTransform().rect();
    const auto& s = activeSprite();
    bool keep = preserveAspect_ && (type_ == ImageType::Simple || type_ == ImageType::Filled);
    // A zero sprite side or rectangle height would break the ratios below, so the whole rectangle
    // is used.
    if (!keep || !s || s->size().x <= 0.0f || s->size().y <= 0.0f || r.height == 0.0f) return r;
    float spriteRatio = s->size().x / s->size().y;
    float rectRatio = r.width / r.height;
    // A wider sprite keeps the full width and loses height: 100x50 in a 100x100 rectangle gives h
    // = 50. The pivot shares out the spare 50, so pivot y 0.5 shifts it up by 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        return Rect(r.x, r.y + (r.height - h) * rectTransform().pivot().y, r.width, h);
    }
    float w = r.height * spriteRatio;
    return Rect(r.x + (r.width - w) * rectTransform().pivot().x, r.y, w, r.height);
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    if (!s) return;
    RectTransform& rt = rectTransform();
    // With both anchors equal the parent adds nothing to the size, so sizeDelta is the size
    // itself.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(s->size());
}

float Image::preferredWidth() {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    // Sliced and tiled images can shrink to their borders, so those alone set the preferred width.
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled)
        return s->border().x + s->border().z;
    return s->size().x;
}

float Image::preferredHeight() {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled)
        return s->border().y + s->border().w;
    return s->size().y;
}

}  // namespace eng
