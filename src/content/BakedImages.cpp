/*
 * Turns images drawn in code into pixel files and reads them back, with FileFor as the one rule
 * for the path on both sides. WriteAll draws each track skin and sprite and hands its pixels to
 * Write, which saves them below the asset folder. Read looks up that same path, loads the bytes
 * and decodes them; a failure at any of these steps ends in Redraw, which only logs, and an empty
 * result that leaves the drawing to the caller.
 */
#include "content/BakedImages.h"

#include "content/SpriteSet.h"
#include "content/TrackTextures.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace runmat::content {

namespace {

void Redraw(const std::string& imagePath, const std::string& why) {
    eng::Log::Warning(why + "; drawing " + imagePath + " instead");
}

bool Write(const std::filesystem::path& assetFolder, const std::string& imagePath,
           const eng::PixelImage& image, std::string* error) {
    return eng::PixelFile::Save(assetFolder / BakedImages::FileFor(imagePath), image, error);
}

}  // namespace

std::string BakedImages::FileFor(const std::string& imagePath) {
    return "baked/" + imagePath + ".px";
}

std::optional<eng::PixelImage> BakedImages::Read(const std::string& imagePath) {
    const std::string resource = FileFor(imagePath);
    const auto file = eng::Resources::AssetFile(resource);
    if (!file) {
        Redraw(imagePath, "no asset file for " + resource);
        return std::nullopt;
    }
    eng::RegularFile::Result read = eng::RegularFile::Read(*file);
    if (!read.ok()) {
        // A missing file gets its message here, while other failures bring their own text in
        // read.error.
        Redraw(imagePath, read.status == eng::RegularFile::Status::Missing
                              ? "no baked image " + file->string()
                              : read.error);
        return std::nullopt;
    }
    std::string error;
    auto image = eng::PixelFile::Decode(read.bytes, &error);
    if (!image) Redraw(imagePath, file->string() + ": " + error);
    return image;
}

bool BakedImages::WriteAll(const std::filesystem::path& assetFolder, std::string* error) {
    for (const std::string& name : TrackSkinNames()) {
        const auto texture = DrawTrackSkin(name);
        // Track skins are saved with a zero border, while sprites below keep their own.
        const eng::PixelImage image{texture->width(), texture->height(), eng::Vec4(0.0f),
                                    texture->pixels()};
        // Stopping here leaves the files already written in place.
        if (!Write(assetFolder, "Tracks/" + name, image, error)) return false;
    }
    for (const std::string& path : SpritePaths()) {
        const auto sprite = DrawSprite(path);
        const eng::PixelImage image{sprite->textureWidth(), sprite->textureHeight(),
                                    sprite->border(), sprite->pixels()};
        if (!Write(assetFolder, path, image, error)) return false;
    }
    return true;
}

}  // namespace runmat::content
