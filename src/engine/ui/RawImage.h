#pragma once
// A Graphic that shows a whole texture (or the uvRect part of it), such as a
// render target with a live 3D preview. The renderer owns the texture type;
// this only holds it.

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace eng {

class RawImage : public Graphic {
  public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) {
        texture_ = std::move(t);
        SetVerticesDirty();
    }
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    // In texture coordinates 0..1.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
