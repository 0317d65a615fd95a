#pragma once
// Images baked at build time, stored so that loading one is a single read:
// a small header (magic, version, size, 9-slice border, checksum of the
// pixels) and then the RGBA8 pixels, rows from the bottom up as Texture and
// Sprite keep them. Reading checks every header field against the file, so a
// truncated, foreign or damaged file is reported, never trusted.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace eng {

struct PixelImage {
    int width = 0;
    int height = 0;
    // A sprite's 9-slice border (left, bottom, right, top); zero for textures.
    Vec4 border{0.0f};
    std::vector<std::uint8_t> rgba;
};

class PixelFile {
  public:
    // Larger than any baked image; a header asking for more is damaged.
    static constexpr int kMaxSide = 4096;

    static std::vector<std::uint8_t> Encode(const PixelImage& image);
    // The image, or none with `error` saying what is wrong with the bytes.
    static std::optional<PixelImage> Decode(std::span<const std::uint8_t> bytes,
                                            std::string* error = nullptr);
    // Writes through a temporary file and a rename, so a reader never sees
    // half a file. False (with `error`) when it cannot be written.
    static bool Save(const std::filesystem::path& path, const PixelImage& image,
                     std::string* error = nullptr);
};

}  // namespace eng
