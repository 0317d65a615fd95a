/*
 * Moves pixels out of the engine as rows of four-byte RGBA. FromTexture copies a texture into an
 * ImageBuffer with its rows in reverse order, and SavePng checks a buffer's length against its
 * size before handing it to stb.
 */
#include "engine/render/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

#include "engine/render/Texture.h"

namespace eng {

bool ImageFile::SavePng(const std::filesystem::path& path, const ImageBuffer& image,
                        std::string* error) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
    // A negative side makes `expected` meaningless, so the sign tests come first. A 2 x 3 image
    // must hold 2 * 3 * 4 = 24 bytes.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        if (error) *error = "the image is empty or its pixel data does not match its size";
        return false;
    }
    const int ok = stbi_write_png(path.string().c_str(), image.width, image.height, 4,
                                  image.rgba.data(), image.width * 4);
    if (!ok && error) *error = "cannot write " + path.string();
    return ok != 0;
}

ImageBuffer ImageFile::FromTexture(const Texture& texture) {
    ImageBuffer image;
    image.width = texture.width();
    image.height = texture.height();
    image.rgba.resize(texture.pixels().size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // In a 4-row image, row 0 is filled from texture row 3.
        std::memcpy(image.rgba.data() + y * row,
                    texture.pixels().data() + (image.height - 1 - y) * row, row);
    }
    return image;
}

}  // namespace eng
