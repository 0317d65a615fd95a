#pragma once
// A Graphic that shows a Sprite: simple (stretched, optionally keeping its
// aspect), sliced (9-slice by the sprite's borders), tiled, or filled
// (horizontal, vertical or radial, by fillAmount 0..1). overrideSprite, while
// set, replaces sprite. The renderer reads activeSprite(), type and fill
// fields and DrawRect().

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);
    // overrideSprite when set, else sprite (may be none: a plain colour quad).
    const std::shared_ptr<Sprite>& activeSprite() const;

    ImageType type() const { return type_; }
    void SetType(ImageType t);
    FillMethod fillMethod = FillMethod::Horizontal;
    // For Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial:
    // 0 bottom, 1 right, 2 top, 3 left (the corner or edge the fill starts at).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool keep);

    // The local rectangle the sprite is drawn in: the whole rectangle, or the
    // largest centred part of it with the sprite's aspect when preserveAspect
    // applies (simple and filled images).
    Rect DrawRect() const;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    float preferredWidth() override;
    float preferredHeight() override;

  private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace eng
