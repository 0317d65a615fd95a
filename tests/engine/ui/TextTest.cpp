/*
 * Checks text measuring, wrapping, alignment, size fitting and UTF-8 conversion against the
 * default font. Label makes a text node of a given size, and tests change one setting and read
 * layout() again to see its effect. Glyph positions are relative to the rectangle's centre, and
 * most expectations are bounds or relations, since exact widths depend on the font.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using eng::Vec2;

class TextTest : public uitest::UiFixture {
  protected:
    eng::Text* Label(Vec2 size, const std::string& s, int fontSize = 40) {
        auto* o = Node("Label", nullptr, {0, 0}, size);
        eng::World::BuildScope scope(world);
        auto* t = o->AddComponent<eng::Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
};

TEST_F(TextTest, MeasuresWithTheRealFont) {
    auto& font = *eng::Font::Default();
    ASSERT_TRUE(font.valid(40));
    // DejaVu's "i" is much narrower than its "W".
    EXPECT_LT(font.MeasureWidth("iiii", 40), font.MeasureWidth("WWWW", 40) * 0.5f);
    EXPECT_GT(font.LineHeight(40), 40.0f);
}

TEST_F(TextTest, WrapsAtSpacesToTheRectangleWidth) {
    auto* t = Label({300, 1000}, "one two three four five six");
    const auto& l = t->layout();
    // More than one line is required first, as the width check alone would not show that wrapping
    // took place.
    ASSERT_GT(l.lines.size(), 1u);
    for (const auto& line : l.lines)
        EXPECT_LE(line.width, 300.0f);
    EXPECT_EQ(l.glyphs.front().codepoint, U'o');
    EXPECT_FALSE(l.truncated);
}

TEST_F(TextTest, OverflowKeepsOneLine) {
    auto* t = Label({100, 1000}, "one two three");
    t->SetHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->layout().lines.size(), 1u);
    EXPECT_GT(t->layout().width, 100.0f);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    auto* t = Label({600, 200}, "Hi");
    t->SetAlignment(eng::TextAnchor::UpperLeft);
    // A rectangle 600 wide and centred on 0 has its left edge at -300.
    EXPECT_FLOAT_EQ(t->layout().glyphs.front().x, -300.0f);
    t->SetAlignment(eng::TextAnchor::MiddleRight);
    const auto& l = t->layout();
    // A glyph's x is its left side, so the line's right end is the last glyph's x plus its
    // advance.
    EXPECT_NEAR(l.glyphs.back().x + l.glyphs.back().advance, 300.0f, 0.01f);
    t->SetAlignment(eng::TextAnchor::MiddleCenter);
    const auto& c = t->layout();
    // Half the line's width from its first glyph is the line's middle, which must fall on 0.
    EXPECT_NEAR(c.glyphs.front().x + c.lines[0].width * 0.5f, 0.0f, 0.01f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    auto* t = Label({200, 60}, "A rather long label");
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(8);
    t->SetResizeTextMaxSize(80);
    int used = t->layout().fontSize;
    EXPECT_GE(used, 8);
    EXPECT_LT(used, 80);
    // The chosen size must fit and the next one up must fail in at least one way, which together
    // prove it is the largest. Being below 80 shows that the maximum was not what stopped it.
    EXPECT_FALSE(t->LayoutIn({200, 60}, used).truncated);
    auto bigger = t->LayoutIn({200, 60}, used + 1);
    EXPECT_TRUE(bigger.truncated || bigger.height > 60 || bigger.width > 200);
}

TEST_F(TextTest, TruncatesLinesThatDoNotFitVertically) {
    // At font size 40 a line is more than 40 high, so 60 units hold one line but not two.
    auto* t = Label({1000, 60}, "a\nb\nc");
    EXPECT_EQ(t->layout().lines.size(), 1u);
    EXPECT_TRUE(t->layout().truncated);
    t->SetVerticalOverflow(eng::VerticalWrapMode::Overflow);
    EXPECT_EQ(t->layout().lines.size(), 3u);
}

TEST_F(TextTest, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(eng::DecodeUtf8("a\xC3\xA9"), std::u32string(U"a\u00e9"));
    // A lead byte with nothing after it becomes the replacement character instead of being
    // dropped.
    EXPECT_EQ(eng::DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
    EXPECT_EQ(eng::EncodeUtf8(U"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
}

}  // namespace
