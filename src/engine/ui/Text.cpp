/*
 * Breaks a string into lines, places each glyph in the rectangle's local space and caches the
 * result. Setters that affect the layout go through Invalidate, while layout() itself notices a
 * changed rectangle size and rebuilds on demand. LayoutIn does the work for a given size and font
 * size without touching the cache, so the best-fit search and preferredHeight can use it for trial
 * layouts.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

struct Word {
    std::size_t begin, end;  // [begin, end) in the decoded text
};

// These are the only places a line may wrap; newlines are handled apart, as paragraph ends.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

void Text::Invalidate() {
    cacheValid_ = false;
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}

// An explicitly set font wins over the style, which only picks between the two defaults.
std::shared_ptr<Font> Text::font() const {
    if (font_) return font_;
    return fontStyle_ == FontStyle::Bold ? Font::DefaultBold() : Font::Default();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    Invalidate();
}

void Text::SetFontSize(int size) {
    fontSize_ = std::max(size, 1);
    Invalidate();
}

void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Invalidate();
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Invalidate();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    horizontalOverflow_ = m;
    Invalidate();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    verticalOverflow_ = m;
    Invalidate();
}

void Text::SetLineSpacing(float s) {
    lineSpacing_ = s;
    Invalidate();
}

void Text::SetResizeTextForBestFit(bool on) {
    bestFit_ = on;
    Invalidate();
}

void Text::SetResizeTextMinSize(int size) {
    minSize_ = std::max(size, 1);
    Invalidate();
}

void Text::SetResizeTextMaxSize(int size) {
    maxSize_ = std::max(size, 1);
    Invalidate();
}

void Text::SetFontSharedMaterial(std::shared_ptr<Material> m) {
    fontMaterial_ = std::move(m);
    // The material doesn't affect glyph positions, so the cached layout stays valid.
    SetMaterialDirty();
}

// Works in three passes: split into character ranges, drop lines that don't fit the height, then
// place glyphs by alignment. y grows upwards, so later lines have smaller baselines.
TextLayout Text::LayoutIn(Vec2 size, int fs) {
    TextLayout out;
    out.fontSize = fs;
    Font& f = *font();
    const std::u32string chars = DecodeUtf8(text_);
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    const float lineHeight = f.LineHeight(fs) * lineSpacing_;
    const float ascent = f.Ascent(fs);

    // Break into lines of character ranges.
    struct LineRange {
        std::size_t begin, end;
    };
    std::vector<LineRange> lines;
    auto widthOf = [&](std::size_t b, std::size_t e) {
        float w = 0.0f;
        for (std::size_t i = b; i < e; ++i) {
            // Kerning applies only between characters inside the range, so a line's first glyph
            // isn't shifted by the one before the break.
            if (i > b) w += f.Kerning(chars[i - 1], chars[i], fs);
            w += f.Glyph(chars[i], fs).advance;
        }
        return w;
    };
    std::size_t lineStart = 0;
    // Runs one past the end so the last paragraph is closed like the others. Empty text therefore
    // yields one empty line.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && chars[i] != U'\n') continue;
        std::size_t paraEnd = i;
        std::size_t b = lineStart;
        while (wrap && b < paraEnd && widthOf(b, paraEnd) > size.x) {
            // Longest prefix that fits, broken after a space when there is one.
            std::size_t e = b + 1;
            float w = f.Glyph(chars[b], fs).advance;
            while (e < paraEnd) {
                float next =
                    w + f.Kerning(chars[e - 1], chars[e], fs) + f.Glyph(chars[e], fs).advance;
                // Spaces may hang over the edge; they are trimmed from the line below.
                if (next > size.x && !IsSpace(chars[e])) break;
                w = next;
                ++e;
            }
            std::size_t cut = e;
            // Looks back for the last space. With glyphs 10 wide and a width of 40, "ab cd" takes
            // four characters, cuts after the space at 3, and gives "ab" and "cd".
            for (std::size_t k = e; k > b + 1; --k) {
                if (IsSpace(chars[k - 1])) {
                    cut = k;
                    break;
                }
            }
            // Without a space in the line the word itself is too long: cut = e
            // breaks inside it.
            std::size_t lineEnd = cut;
            while (lineEnd > b && IsSpace(chars[lineEnd - 1]))
                --lineEnd;
            lines.push_back({b, lineEnd});
            b = cut;
            while (b < paraEnd && IsSpace(chars[b]))
                ++b;
        }
        lines.push_back({b, paraEnd});
        lineStart = i + 1;
    }

    std::size_t keep = lines.size();
    if (verticalOverflow_ == VerticalWrapMode::Truncate) {
        // Only whole lines count: a height of 50 with lines of 20 keeps 2, and a height of 15
        // keeps none. The small tolerance stops rounding from losing a line that fits exactly.
        std::size_t fit = static_cast<std::size_t>(std::floor((size.y + 0.001f) / lineHeight));
        if (fit < keep) {
            keep = fit;
            out.truncated = true;
        }
    }

    // Relies on TextAnchor listing its values row by row from the upper left: value 5 gives column
    // 2 and row 1, so right and middle.
    const int h = static_cast<int>(alignment_) % 3;  // 0 left, 1 centre, 2 right
    const int v = static_cast<int>(alignment_) / 3;  // 0 upper, 1 middle, 2 lower
    Rect r = rectTransform().rect();
    // A trial size gets its own rectangle around the same pivot: 200 x 100 with a centred pivot
    // starts at (-100, -50).
    if (size != r.size()) r = Rect(-rectTransform().pivot() * size, size);
    out.height = lineHeight * static_cast<float>(keep);
    // Top of the block of kept lines. In a rectangle from -50 to 50, two lines of 20 placed in the
    // middle start at 0 + 20 = 20.
    float top = v == 0   ? r.yMax()
                : v == 1 ? r.center().y + out.height * 0.5f
                         : r.yMin() + out.height;

    for (std::size_t li = 0; li < keep; ++li) {
        TextLine line;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        line.width = widthOf(lines[li].begin, lines[li].end);
        line.baseline = top - lineHeight * static_cast<float>(li) - ascent;
        float x = h == 0   ? r.xMin()
                  : h == 1 ? r.center().x - line.width * 0.5f
                           : r.xMax() - line.width;
        for (std::size_t i = lines[li].begin; i < lines[li].end; ++i) {
            if (i > lines[li].begin) x += f.Kerning(chars[i - 1], chars[i], fs);
            PlacedGlyph g;
            g.codepoint = chars[i];
            g.x = x;
            g.y = line.baseline;
            g.advance = f.Glyph(chars[i], fs).advance;
            g.line = static_cast<int>(li);
            // Counts decoded characters, not UTF-8 bytes. Newlines and trimmed spaces get no
            // glyph, so the indices can have gaps.
            g.index = static_cast<int>(i);
            out.glyphs.push_back(g);
            x += g.advance;
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
    }
    return out;
}

bool Text::Fits(const TextLayout& l, Vec2 size) const {
    // Height alone can't tell, because a truncated layout counts only the lines it kept.
    if (l.truncated) return false;
    if (l.height > size.y + 0.001f) return false;
    return l.width <= size.x + 0.001f;
}

// The returned reference is to the cache, whose contents change at the next rebuild.
const TextLayout& Text::layout() {
    Vec2 size = rectTransform().rect().size();
    if (cacheValid_ && size == cacheSize_) return cache_;
    if (!bestFit_) {
        cache_ = LayoutIn(size, fontSize_);
    } else {
        // Largest size that fits; the minimum when none does.
        int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
        int best = lo;
        // Binary search, assuming that a size fits whenever a larger one does. From 10 to 40 it
        // tries 25; if that fits it continues with 26 to 40, otherwise with 10 to 24.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayout l = LayoutIn(size, mid);
            if (Fits(l, size)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // Laid out again because the last size tried need not be the best one.
        cache_ = LayoutIn(size, best);
    }
    cacheValid_ = true;
    cacheSize_ = size;
    return cache_;
}

// Width of the widest line when only newlines break, ignoring wrapping. It uses fontSize_ even
// when best fit is on.
float Text::preferredWidth() {
    Font& f = *font();
    float w = 0.0f;
    std::size_t start = 0;
    while (start <= text_.size()) {
        // Searching the raw bytes is sound, as a newline byte never occurs inside a multi-byte
        // UTF-8 character.
        std::size_t nl = text_.find('\n', start);
        std::string part =
            text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        w = std::max(w, f.MeasureWidth(part, fontSize_));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return std::ceil(w);
}

float Text::preferredHeight() {
    Vec2 size = rectTransform().rect().size();
    // Keeps the current width, so wrapping counts, but makes the height so large that truncation
    // doesn't cut the measurement short.
    size.y = 1e9f;
    TextLayout l = LayoutIn(size, fontSize_);
    return std::ceil(std::max(l.height, font()->LineHeight(fontSize_) * lineSpacing_));
}

}  // namespace eng
