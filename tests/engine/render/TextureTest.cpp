/*
 * Checks the pixel storage of textures, their bilinear sampling and the conversion of colours to
 * bytes. Pixels are four bytes each, in rows from the bottom up.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Texture, StoresPixelsFromTheBottomLeftAndIgnoresWritesOutside) {
    Texture t(4, 2);
    const auto before = t.version();
    t.SetPixel(3, 1, Rgba8{10, 20, 30, 40});
    // x = 4 is one past the row. Without a range check it would land on pixel (0, 1).
    t.SetPixel(4, 0, Rgba8{1, 1, 1, 1});
    t.SetPixel(-1, 0, Rgba8{1, 1, 1, 1});
    EXPECT_EQ(t.GetPixel(3, 1), (Rgba8{10, 20, 30, 40}));
    // The red byte of (3, 1): one row of 4 plus 3 is pixel 7, so byte 28.
    EXPECT_EQ(t.pixels()[(1 * 4 + 3) * 4], 10);
    EXPECT_EQ(t.GetPixel(9, 9), Rgba8{});
    EXPECT_GT(t.version(), before);
}

TEST(Texture, RejectsEmptySizesAndMismatchedPixelArrays) {
    EXPECT_THROW(Texture(0, 4), std::invalid_argument);
    Texture t(2, 2);
    // 2 x 2 pixels need 16 bytes.
    EXPECT_THROW(t.SetPixels(std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_NO_THROW(t.SetPixels(std::vector<std::uint8_t>(16, 255)));
    EXPECT_EQ(t.GetPixel(1, 1), (Rgba8{255, 255, 255, 255}));
}

TEST(Texture, BilinearSamplingWrapsOrClampsAtTheEdges) {
    Texture t(2, 1);
    t.SetPixel(0, 0, Color(0, 0, 0, 1));
    t.SetPixel(1, 0, Color(1, 1, 1, 1));
    // Texel centres lie at u = 0.25 and 0.75, so 0.5 is halfway between black and white.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-3f);
    // At u = 0 a repeating texture blends its last column in.
    t.wrapMode = TextureWrapMode::Repeat;
    EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-3f);
    t.wrapMode = TextureWrapMode::Clamp;
    // Clamping repeats the edge column instead, so black blends with black.
    EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-3f);
}

TEST(Texture, ConvertsColoursToBytesWithRoundingAndClamping) {
    // 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Rgba8::FromColor(Color(0.5f, 2.0f, -1.0f, 1.0f)), (Rgba8{128, 255, 0, 255}));
    EXPECT_EQ(Texture::White()->GetPixel(0, 0), (Rgba8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace eng
