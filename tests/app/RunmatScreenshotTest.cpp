// Checks the picture RunmatWritesAScreenshotOffscreen leaves behind: the game
// opens on its menu over the belt, and the belt near the camera wears the
// track skin (its slats and gaps), where a bare belt surface would be one
// flat grey.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    float Luma(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
    }
    const unsigned char* At(int x, int y) const {
        return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

Picture Load() {
    Picture shot;
    const char* path = std::getenv("RUNMAT_SHOT");
    if (!path) return shot;
    int channels = 0;
    shot.pixels.reset(stbi_load(path, &shot.width, &shot.height, &channels, 4));
    return shot;
}

TEST(RunmatScreenshot, TheBeltNearTheCameraWearsTheTrackSkin) {
    const Picture shot = Load();
    ASSERT_TRUE(shot.pixels) << "RUNMAT_SHOT names the screenshot to check";
    // A column down the middle of the belt below the menu, at the near end,
    // crosses slat after slat of the skin: its brightness swings round its
    // mean again and again. A bare surface does not.
    const int x = shot.width / 2;
    const int top = shot.height * 93 / 100, bottom = shot.height * 995 / 1000;
    float mean = 0.0f;
    for (int y = top; y < bottom; ++y)
        mean += shot.Luma(x, y) / static_cast<float>(bottom - top);
    int side = 0, swings = 0;
    for (int y = top; y < bottom; ++y) {
        const float l = shot.Luma(x, y);
        const int now = l > mean + 0.02f ? 1 : (l < mean - 0.02f ? -1 : 0);
        if (now == 0 || now == side) continue;
        if (side != 0) ++swings;
        side = now;
    }
    EXPECT_GE(swings, 4) << "the belt looks bare (mean brightness " << mean << ")";
}

// The first thing a player sees is the menu's big green team-race button.
TEST(RunmatScreenshot, TheGameOpensOnTheMenu) {
    const Picture shot = Load();
    ASSERT_TRUE(shot.pixels) << "RUNMAT_SHOT names the screenshot to check";
    const unsigned char* p = shot.At(shot.width / 2, shot.height * 643 / 1000);
    EXPECT_LT(p[0], 120);
    EXPECT_GT(p[1], 160);
    EXPECT_GT(p[1], p[2]);
}

}  // namespace
