#pragma once
// The procedural images (track skins, UI sprites) baked at build time into
// the asset folder's "baked/" files, so that start-up reads them instead of
// drawing them. The build runs WriteAll through runmat-tool; the game's
// loaders call Read and draw the image themselves when it gives none: a
// missing or damaged file costs start-up time and a warning, never the picture.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/PixelFile.h"

namespace runmat::content {

class BakedImages {
  public:
    // The resource path of the baked file for an image's path ("Tracks/Lava").
    static std::string FileFor(const std::string& imagePath);
    // The baked pixels of an image, or none (with a warning saying why and
    // that the image is drawn instead).
    static std::optional<eng::PixelImage> Read(const std::string& imagePath);
    // Draws every track skin and sprite into `assetFolder`'s "baked/".
    // False, with `error`, at the first file that cannot be written.
    static bool WriteAll(const std::filesystem::path& assetFolder, std::string* error = nullptr);
};

}  // namespace runmat::content
