/*
 * Checks that a sprite's deferred painter runs once, when pixels are first needed, and that direct
 * writes made before then combine with it correctly.
 */
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kBlue(0.0f, 0.0f, 1.0f, 1.0f);

TEST(Sprite, PaintsOnFirstUseOnce) {
    int runs = 0;
    Sprite sprite(2, 2, "lazy");
    sprite.PaintOnFirstUse([&](Sprite& s) {
        ++runs;
        s.Fill(kRed);
    });
    // Neither registering the painter nor creating the sprite may run it; the pixel reads below
    // trigger it, and the second read must not paint again.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(sprite.textureWidth(), 2);
    EXPECT_EQ(sprite.pixels()[0], 255);
    EXPECT_EQ(sprite.GetPixel(1, 1), kRed);
    EXPECT_EQ(runs, 1);
}

TEST(Sprite, WritesLandOverThePaintingAndReplacingEveryPixelSkipsIt) {
    // Each write comes before any read. Changing one pixel must leave the painted red at (1, 0),
    // whereas replacing all 16 bytes, 2 x 2 pixels of 4 channels, must leave no red. The blend
    // gives plain blue because the colour is opaque.
    const struct {
        const char* what;
        void (*write)(Sprite&);
        Color corner, other;
    } cases[] = {
        {"one pixel", [](Sprite& s) { s.SetPixel(0, 0, kBlue); }, kBlue, kRed},
        {"a blend", [](Sprite& s) { s.BlendPixel(0, 0, kBlue); }, kBlue, kRed},
        {"all pixels", [](Sprite& s) { s.SetPixels(std::vector<std::uint8_t>(16, 0)); },
         Color(0.0f), Color(0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite sprite(2, 2);
        sprite.PaintOnFirstUse([](Sprite& s) { s.Fill(kRed); });
        c.write(sprite);
        EXPECT_EQ(sprite.GetPixel(0, 0), c.corner);
        EXPECT_EQ(sprite.GetPixel(1, 0), c.other);
    }
}

}  // namespace
}  // namespace eng
