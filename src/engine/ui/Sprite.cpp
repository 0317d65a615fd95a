/*
 * Stores the pixels and runs a deferred painter at most once, before the first access that needs
 * them. Reads and single-pixel writes go through Realize, while SetPixels drops the painter
 * because it replaces everything. Writes raise version_, which tells users of the pixels that
 * their copy is stale.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Texture.h"

namespace eng {

Sprite::Sprite(int width, int height, std::string name)
    : name_(std::move(name)), width_(width), height_(height) {
    // Checked before the casts to size_t below, where a negative size would become huge.
    if (width <= 0 || height <= 0) throw std::invalid_argument("sprite sizes must be positive");
    rect_ = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void Sprite::SetRect(Rect r) {
    rect_ = r;
}

void Sprite::PaintOnFirstUse(Painter painter) {
    painter_ = std::move(painter);
}

void Sprite::Realize() const {
    if (!painter_) return;
    // Cleared first: the painter writes through SetPixel, which realizes too.
    const Painter painter = std::move(painter_);
    painter_ = nullptr;
    // Realize is const so that reads can trigger it, but the painter needs a writable sprite.
    painter(const_cast<Sprite&>(*this));
}

void Sprite::SetPixel(int x, int y, Color c) {
    // Painting first keeps a pending painter from later drawing over this write.
    Realize();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Four bytes per pixel, row by row: in a sprite 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    const Rgba8 bytes = Rgba8::FromColor(c);
    pixels_[i] = bytes.r;
    pixels_[i + 1] = bytes.g;
    pixels_[i + 2] = bytes.b;
    pixels_[i + 3] = bytes.a;
    ++version_;
}

Color Sprite::GetPixel(int x, int y) const {
    Realize();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Color(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Sprite::BlendPixel(int x, int y, Color c) {
    if (c.a <= 0.0f) return;
    // Opaque paint replaces the pixel: the blend below gives exactly c then.
    if (c.a == 1.0f) {
        SetPixel(x, y, c);
        return;
    }
    Color d = GetPixel(x, y);
    float a = c.a + d.a * (1.0f - c.a);
    if (a <= 0.0f) return;
    // Dividing by the combined alpha keeps the colour unpremultiplied. White at 0.5 over opaque
    // black gives grey 0.5 with alpha 1; over a transparent pixel it stays white with alpha 0.5.
    Vec3 rgb = (Vec3(c) * c.a + Vec3(d) * d.a * (1.0f - c.a)) / a;
    SetPixel(x, y, Color(rgb, a));
}

void Sprite::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("SetPixels needs exactly 4 * width * height bytes");
    // Dropped only after the size check, so a rejected call leaves the pending painter in place.
    painter_ = nullptr;
    pixels_ = std::move(rgba);
    ++version_;
}

void Sprite::Fill(Color c) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            SetPixel(x, y, c);
    }
}

}  // namespace eng
