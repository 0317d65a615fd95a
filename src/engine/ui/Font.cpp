/*
 * Turns code points into metrics and coverage bitmaps through SDL_ttf, and converts text between
 * UTF-8 and UTF-32. The metric and bitmap methods first ask Handle for the face of the wanted
 * size, and Handle opens and caches it. When Handle gives null, they fall back to estimates scaled
 * from the size, zero kerning or an empty bitmap, so callers need no error path of their own.
 * MeasureWidth joins the pieces: it decodes the text, then adds up advances and pair kerning.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The static is set on the first call only, so a failed start is remembered and not tried again.
// TTF_WasInit comes first so that a library already started elsewhere is not started a second
// time.
bool EnsureTtf() {
    static bool ok = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ok;
}
}  // namespace

// Only stores the strings; the file is not touched until Handle is first called. The fallback
// reads path_ because the path parameter has already been moved from.
Font::Font(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {
    if (name_.empty()) name_ = path_;
}

Font::~Font() {
    for (auto& [size, face] : faces_) {
        if (face) TTF_CloseFont(face);
    }
}

// Built on the first call and shared from then on. Getting the font does not prove that its file
// exists; valid() does that.
const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(kDejaVu, "DejaVuSans");
    return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
    static const std::shared_ptr<Font> font =
        std::make_shared<Font>(kDejaVuBold, "DejaVuSans-Bold");
    return font;
}

// Sizes below 1 share the face of size 1. The failure flag is tested before the cache, so after
// one failed open every size gives null and the error is logged once. The font keeps ownership of
// the returned face and closes it in its destructor, so callers must not close it or hold it
// longer than the font.
_TTF_Font* Font::Handle(int size) {
    size = std::max(size, 1);
    if (failed_) return nullptr;
    if (auto it = faces_.find(size); it != faces_.end()) return it->second;
    if (!EnsureTtf()) {
        failed_ = true;
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFont(path_.c_str(), size);
    if (!face) {
        failed_ = true;
        Log::Error("Font " + path_ + " could not be opened: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontKerning(face, 1);
    // Stored only after a successful open, so a cache hit is never null.
    faces_[size] = face;
    return face;
}

// Opens and caches the face as a side effect, so the first call for a size can be slow.
bool Font::valid(int size) {
    return Handle(size) != nullptr;
}

GlyphMetrics Font::Glyph(char32_t codepoint, int size) {
    GlyphMetrics m;
    TTF_Font* face = Handle(size);
    if (!face) {
        // Without a face, a fixed estimate keeps layout deterministic.
        m.advance = std::ceil(size * 0.55f);
        // The estimated ink box starts at the pen and sits on the baseline. At size 16 the advance
        // is 8.8 rounded up to 9 and the box is 9 wide and 12 high, while provided stays false.
        m.maxX = m.advance;
        m.maxY = size * 0.75f;
        return m;
    }
    // If the metrics call fails, the fields of m keep their zeros and the glyph takes no width.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy,
                           &advance) == 0) {
        m.advance = static_cast<float>(advance);
        m.minX = static_cast<float>(minx);
        m.maxX = static_cast<float>(maxx);
        m.minY = static_cast<float>(miny);
        m.maxY = static_cast<float>(maxy);
    }
    m.provided = TTF_GlyphIsProvided32(face, static_cast<Uint32>(codepoint)) != 0;
    return m;
}

float Font::Kerning(char32_t left, char32_t right, int size) {
    TTF_Font* face = Handle(size);
    if (!face) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, static_cast<Uint32>(left),
                                                             static_cast<Uint32>(right)));
}

// The estimates of ascent and descent add up to the size: at 16 they are 12.8 and -3.2. LineHeight
// is estimated apart from them, as 18.72 rounded up to 19.
float Font::Ascent(int size) {
    TTF_Font* face = Handle(size);
    return face ? static_cast<float>(TTF_FontAscent(face)) : size * 0.8f;
}

float Font::Descent(int size) {
    TTF_Font* face = Handle(size);
    return face ? static_cast<float>(TTF_FontDescent(face)) : -size * 0.2f;
}

float Font::LineHeight(int size) {
    TTF_Font* face = Handle(size);
    return face ? static_cast<float>(TTF_FontLineSkip(face)) : std::ceil(size * 1.17f);
}

float Font::MeasureWidth(const std::string& utf8, int size) {
    float width = 0.0f;
    // Zero means there is no left neighbour yet, so the first glyph gets no kerning. "AV" measures
    // as the advance of A, the kerning of the pair, then the advance of V.
    char32_t prev = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (prev) width += Kerning(prev, c, size);
        width += Glyph(c, size).advance;
        prev = c;
    }
    return width;
}

// Draws the glyph in opaque white so that the alpha channel alone carries the coverage. On any
// failure the result has zero width and height and no coverage, which callers must accept.
GlyphBitmap Font::Rasterize(char32_t codepoint, int size) {
    GlyphBitmap out;
    TTF_Font* face = Handle(size);
    if (!face) return out;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(codepoint), white);
    if (!s) return out;
    // RGBA32 fixes the byte order as R, G, B, A on every platform, which is why alpha is read at
    // offset 3 of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.coverage.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface row may be padded beyond width times 4 bytes.
        // The coverage array is packed without padding.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            out.coverage[static_cast<std::size_t>(y) * rgba->w + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // The rendered surface spans the font's full height from its ascent.
    out.left = 0;
    out.top = TTF_FontAscent(face);
    return out;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. E2 82
// AC has two: the lead leaves 2, the next byte makes 0x82 and the last makes 0x20AC, the euro
// sign.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // is rejected before anything past it is read.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        char32_t cp = extra <= 0 ? b : (b & (0x7F >> (extra + 1)));
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a good character after a broken lead survives: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Picks the shortest form by range, with the high bits in the lead byte and six bits in each
// following byte. 0x20AC falls in the three-byte range and gives E2 82 AC.
std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace eng
