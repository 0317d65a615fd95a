#pragma once
// Glyph images for UI text: each (font, pixel size, code point) is rasterised
// once through Font and packed into shelves of one shared atlas texture
// (white with coverage in alpha, so text is tinted by vertex colour). When
// the atlas is full it starts over (text drawn earlier in that one frame may
// flicker), so a long session with many sizes never grows without bound.
// Main thread only.

#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace eng {

class Font;

class GlyphAtlas {
  public:
    struct Entry {
        Rect uv;      // in the atlas, 0..1
        Vec2 offset;  // bitmap's bottom-left from the pen position (y up)
        Vec2 size;    // bitmap size in pixels (0 for blank glyphs)
    };

    explicit GlyphAtlas(int size = 1024);

    // The glyph, rasterised and packed on first use; nullptr when the atlas
    // has no room even after starting over (a glyph larger than the atlas).
    const Entry* Find(Font& font, int pixelSize, char32_t codepoint);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::size_t glyphCount() const { return entries_.size(); }
    // Number of times the atlas filled up and started over.
    int resets() const { return resets_; }

  private:
    struct Key {
        const Font* font;
        int size;
        char32_t codepoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // Mixed in 64 bits: size_t is 32 bits wide in WebAssembly.
            const std::uint64_t mix =
                (static_cast<std::uint64_t>(k.size) << 40) ^
                (static_cast<std::uint64_t>(k.codepoint) * 0x9E3779B97F4A7C15ull);
            return std::hash<const void*>()(k.font) ^ static_cast<std::size_t>(mix);
        }
    };
    bool Place(int w, int h, int& x, int& y);
    void StartOver();

    int size_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int resets_ = 0;
};

}  // namespace eng
