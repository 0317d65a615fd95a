#pragma once
// A 2D image in CPU memory (RGBA8, rows from the bottom up, as GL reads
// them) with its sampling settings. Content code draws into it; the renderer
// uploads it and re-uploads whenever version() changes. Shared between
// materials, sprites and raw images through shared_ptr.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/AssetId.h"

namespace eng {

enum class TextureWrapMode : std::uint8_t { Repeat, Clamp };
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
    static Rgba8 FromColor(Color c);
    Color ToColor() const;
};

class Texture {
  public:
    // A width x height image of transparent black. Sizes must be positive.
    Texture(int width, int height, std::string name = "");
    // A 1x1 (or larger) texture of one colour.
    static std::shared_ptr<Texture> Solid(Color color, int width = 1, int height = 1);
    // The shared 1x1 white texture materials fall back to.
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Trilinear;

    // x from the left, y from the bottom. Out-of-range reads give transparent
    // black; out-of-range writes are ignored.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 value);
    void SetPixel(int x, int y, Color value) { SetPixel(x, y, Rgba8::FromColor(value)); }
    // Bilinear sample at normalised (u, v), honouring wrapMode.
    Color GetPixelBilinear(float u, float v) const;
    void Fill(Color color);

    // Raw RGBA8 bytes, row 0 at the bottom; 4 * width * height of them.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces every pixel; the size must match (throws otherwise).
    void SetPixels(std::vector<std::uint8_t> rgba);
    // Call after writing through mutablePixels() so the renderer re-uploads.
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    void Apply() { ++version_; }
    std::uint32_t version() const { return version_; }
    // Unique per object, never reused (GPU caches key on it, not on the address).
    std::uint64_t uid() const { return uid_.value; }

  private:
    int width_;
    int height_;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
    AssetId uid_;
};

}  // namespace eng
