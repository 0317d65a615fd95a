/*
 * Packs glyph coverage into one texture, left to right on shelves that stack upwards from row 1.
 * Find looks in the map first, and on a miss rasterises, asks Place for a spot and writes the
 * alpha. When Place fails, StartOver empties map and texture together, which invalidates every
 * Entry pointer handed out before.
 */
#include "engine/platform/GlyphAtlas.h"

#include "engine/ui/Font.h"

namespace eng {

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
    texture_ = std::make_shared<Texture>(size, size, "glyph atlas");
    texture_->wrapMode = TextureWrapMode::Clamp;
    texture_->filterMode = FilterMode::Bilinear;
    StartOver();
}

void GlyphAtlas::StartOver() {
    entries_.clear();
    auto& pixels = texture_->mutablePixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Colour stays white for good; Find writes only the alpha byte.
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = 0;
    }
    texture_->Apply();
    shelfX_ = 1;
    shelfY_ = 1;
    shelfHeight_ = 0;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    // One pixel of clear space around each glyph keeps bilinear reads clean.
    if (w + 2 > size_ || h + 2 > size_) return false;
    // In a 64 pixel atlas, a 30 wide glyph at x = 1 moves shelfX_ to 32; a 31 wide one still fits
    // exactly, and the next opens a new shelf above the tallest glyph of this one.
    if (shelfX_ + w + 1 > size_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(Font& font, int pixelSize, char32_t codepoint) {
    const Key key{&font, pixelSize, codepoint};
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    const GlyphBitmap bitmap = font.Rasterize(codepoint, pixelSize);
    Entry entry{};
    // Blank glyphs are cached with zero size, so they take no atlas space and are not rasterised
    // again.
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return &entries_.emplace(key, entry).first->second;
    }
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
        ++resets_;
        StartOver();
        if (!Place(bitmap.width, bitmap.height, x, y)) return nullptr;
    }
    // Atlas rows run bottom-up, bitmap rows top-down.
    auto& pixels = texture_->mutablePixels();
    for (int row = 0; row < bitmap.height; ++row) {
        // For height 3 at y = 5, bitmap row 0 lands on atlas row 7 and row 2 on row 5.
        const int ty = y + bitmap.height - 1 - row;
        for (int col = 0; col < bitmap.width; ++col) {
            const std::size_t i = (static_cast<std::size_t>(ty) * size_ + x + col) * 4;
            pixels[i + 3] = bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
        }
    }
    texture_->Apply();
    const float s = static_cast<float>(size_);
    entry.uv = Rect(x / s, y / s, bitmap.width / s, bitmap.height / s);
    entry.size = Vec2(bitmap.width, bitmap.height);
    // With top 10 and height 12 the offset is -2: the glyph hangs two pixels below the pen.
    entry.offset = Vec2(bitmap.left, bitmap.top - bitmap.height);
    return &entries_.emplace(key, entry).first->second;
}

}  // namespace eng
