#pragma once
// An image for the UI: RGBA8 pixels held in CPU memory (rows from the bottom
// up, as GL reads them), the region of them the sprite shows, 9-slice borders
// and pixels per unit. Content code draws sprites, now or (PaintOnFirstUse)
// when their pixels are first needed; the renderer uploads the pixels (again
// whenever version() changes) and draws regions of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"

namespace eng {

class Sprite {
  public:
    // A width x height sprite of transparent pixels showing all of them.
    // Sizes must be positive.
    Sprite(int width, int height, std::string name = "");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int textureWidth() const { return width_; }
    int textureHeight() const { return height_; }

    // Region of the pixels shown, in pixels from the bottom left.
    Rect rect() const { return rect_; }
    void SetRect(Rect r);
    // 9-slice borders in pixels: x left, y bottom, z right, w top.
    Vec4 border() const { return border_; }
    void SetBorder(Vec4 border) { border_ = border; }
    bool HasBorder() const { return border_ != Vec4(0.0f); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0.0f ? ppu : 100.0f; }
    // The region's size in pixels.
    Vec2 size() const { return rect_.size(); }

    // Draws the pixels when they are first read or written, not now, so a
    // sprite no screen has shown yet costs nothing; the painter starts from
    // transparent pixels. Replaces a painter that has not run yet.
    using Painter = std::function<void(Sprite&)>;
    void PaintOnFirstUse(Painter painter);

    // Pixels outside the sprite are ignored on write and read as transparent.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Straight alpha blending of c over the pixel (for anti-aliased drawing).
    void BlendPixel(int x, int y, Color c);
    void Fill(Color c);
    const std::vector<std::uint8_t>& pixels() const {
        Realize();
        return pixels_;
    }
    // Replaces every pixel (baked images); the size must match (throws otherwise).
    void SetPixels(std::vector<std::uint8_t> rgba);
    std::uint32_t version() const { return version_; }

  private:
    // Runs the pending painter. Pixels are the sprite's state even before
    // they are drawn, so reading them (const) may draw them.
    void Realize() const;

    std::string name_;
    int width_;
    int height_;
    Rect rect_;
    Vec4 border_{0.0f};
    float pixelsPerUnit_ = 100.0f;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::uint32_t version_ = 1;
    mutable Painter painter_;
};

}  // namespace eng
