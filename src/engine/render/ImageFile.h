#pragma once
// Writes images (screenshots, recorded frames, generated textures) as PNG
// files. Failures are returned with a reason, never thrown.

#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"

namespace eng {

class Texture;

class ImageFile {
  public:
    // False (with `error` filled) when the image is empty or the file cannot
    // be written.
    static bool SavePng(const std::filesystem::path& path, const ImageBuffer& image,
                        std::string* error = nullptr);
    // A texture's pixels as a top-down image.
    static ImageBuffer FromTexture(const Texture& texture);
};

}  // namespace eng
