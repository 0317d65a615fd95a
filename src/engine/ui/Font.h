#pragma once
// A TrueType font opened through SDL2_ttf, one FreeType face per pixel size
// (opened on first use and kept). Text measures its glyphs here; the renderer
// rasterises them here. A font whose file cannot be opened logs one error and
// measures with a fixed estimate, so layout still works. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

namespace eng {

struct GlyphMetrics {
    float advance = 0.0f;
    // Ink box relative to the pen position on the baseline.
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool provided = false;
};

// One glyph drawn as 8-bit coverage, rows from the top down.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // Pen-relative position of the bitmap's top-left corner (y up).
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class Font {
  public:
    explicit Font(std::string path, std::string name = "");
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans (and Bold), shared by every Text that names no font.
    static const std::shared_ptr<Font>& Default();
    static const std::shared_ptr<Font>& DefaultBold();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool valid(int size = 16);

    GlyphMetrics Glyph(char32_t codepoint, int size);
    float Kerning(char32_t left, char32_t right, int size);
    float Ascent(int size);
    float Descent(int size);  // negative: below the baseline
    float LineHeight(int size);
    // Width of a single line of UTF-8 text, kerning included.
    float MeasureWidth(const std::string& utf8, int size);
    GlyphBitmap Rasterize(char32_t codepoint, int size);

    // The SDL2_ttf face at this size, or null when the file did not open.
    _TTF_Font* Handle(int size);

  private:
    std::string path_;
    std::string name_;
    std::map<int, _TTF_Font*> faces_;
    bool failed_ = false;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace eng
