#pragma once
// A text label: a UTF-8 string measured with a real TrueType font (Font), laid
// out in its rectangle with wrapping, alignment, line spacing and best fit.
// layout() gives the renderer every glyph's pen position (rectangle-local,
// pivot-relative, y up, on its baseline) and the size actually used. The
// layout is cached until the text, settings or rectangle change.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

struct PlacedGlyph {
    char32_t codepoint = 0;
    // Pen position on the baseline, in the rectangle's local space.
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    int line = 0;
    // Index of the character in the decoded text.
    int index = 0;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.0f;
    float baseline = 0.0f;
};

struct TextLayout {
    int fontSize = 0;
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    // Size of the laid-out block (lines kept after truncation).
    float width = 0.0f;
    float height = 0.0f;
    // Lines were dropped because they did not fit.
    bool truncated = false;
};

class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // Never null: a Text without a font uses Font::Default() (or DefaultBold()).
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    // Best fit: the largest size in min..max that fits the rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int size);

    // The material the renderer uses for the glyphs (none: default text material).
    std::shared_ptr<Material> fontSharedMaterial() const { return fontMaterial_; }
    void SetFontSharedMaterial(std::shared_ptr<Material> m);

    const TextLayout& layout();
    // Laying out in a rectangle of this size (no best fit), for measuring.
    TextLayout LayoutIn(Vec2 size, int fontSize);

    float preferredWidth() override;
    float preferredHeight() override;

  private:
    void Invalidate();
    bool Fits(const TextLayout& l, Vec2 size) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    std::shared_ptr<Material> fontMaterial_;

    TextLayout cache_;
    bool cacheValid_ = false;
    Vec2 cacheSize_{-1.0f};
};

}  // namespace eng
