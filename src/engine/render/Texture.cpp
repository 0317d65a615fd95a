/*
 * Keeps an image as RGBA8 bytes and converts to and from float colours at its edges. Single-pixel
 * access is bounds-checked, and bilinear sampling wraps its indices first and then reads through
 * GetPixel. Each write that takes effect here raises version_, the signal that a copy held
 * elsewhere is out of date.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace eng {

namespace {

// Rounds half away from zero, as std::lround does, without its library call:
// procedural drawing converts every pixel it paints. NaN reads as 0.
std::uint8_t ToByte(float channel) {
    // The negated test also catches NaN, which fails every comparison. Together with the next line
    // it keeps the int conversion in range.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    const float v = channel * 255.0f;
    const int whole = static_cast<int>(v);
    // 0.5 scales to 127.5, so whole is 127 and the remainder rounds it up to 128.
    return static_cast<std::uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

int WrapIndex(int i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    // % keeps the sign of i: -1 % 4 is -1, which becomes 3.
    const int r = i % size;
    return r < 0 ? r + size : r;
}

}  // namespace

Rgba8 Rgba8::FromColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Rgba8::ToColor() const {
    return Color(r, g, b, a) / 255.0f;
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {
    // Checked before the allocation, where a negative side would turn into a huge size_t.
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::shared_ptr<Texture> Texture::Solid(Color color, int width, int height) {
    auto texture = std::make_shared<Texture>(width, height, "solid");
    texture->Fill(color);
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built once on first use and shared by all callers, so drawing into it would change it for
    // everyone.
    static const std::shared_ptr<Texture> white = [] {
        auto t = Solid(Color(1.0f));
        t->SetName("white");
        return t;
    }();
    return white;
}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Rgba8 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = value.r;
    pixels_[i + 1] = value.g;
    pixels_[i + 2] = value.b;
    pixels_[i + 3] = value.a;
    ++version_;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half steps: with width 4, u = 0.5 gives fx = 1.5, an even mix of texels
    // 1 and 2.
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    // floor, not a plain cast, because u = 0 gives -0.5, which must become -1. Repeat then blends
    // the last texel with the first, while Clamp reads texel 0 twice.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    auto at = [&](int x, int y) {
        return GetPixel(WrapIndex(x, width_, wrapMode), WrapIndex(y, height_, wrapMode)).ToColor();
    };
    const Color bottom = glm::mix(at(x0, y0), at(x0 + 1, y0), tx);
    const Color top = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return glm::mix(bottom, top, ty);
}

void Texture::Fill(Color color) {
    const Rgba8 c = Rgba8::FromColor(color);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
    ++version_;
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    // Throwing before the move leaves the pixels and version_ untouched.
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("SetPixels needs exactly 4 * width * height bytes");
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace eng
