/*
 * Checks the track skins in two ways: that each track in the game's config resolves to a
 * registered texture, and that the drawn skins tile, differ and are opaque. The config test goes
 * through a world's resources after registration, while the others call DrawTrackSkin directly for
 * the names in TrackSkinNames.
 */
#include "content/TrackTextures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace runmat::content {
namespace {

// Sums the pixels as float colours and divides by their count, so the texture must have at least
// one pixel.
eng::Color Average(const eng::Texture& t) {
    eng::Color sum(0.0f);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            sum += t.GetPixel(x, y).ToColor();
    return sum / static_cast<float>(t.width() * t.height());
}

TEST(TrackTextures, EveryConfiguredTrackHasARegisteredSkin) {
    std::ifstream file(std::string(RUNMAT_SOURCE_DIR) + "/assets/config.json");
    if (!file) GTEST_SKIP() << "no assets/config.json in this tree";
    const auto config = nlohmann::json::parse(file);
    // The settings may sit under a "root" key or at the top level; both layouts are accepted.
    const auto& root = config.contains("root") ? config["root"] : config;
    ASSERT_TRUE(root.contains("tracks"));
    eng::World world;
    RegisterTrackTextures(world);
    for (const auto& track : root["tracks"]) {
        // A track's path wins over its name: a track with only the name "Desert" is looked up as
        // "Tracks/Desert".
        const std::string path = "Tracks/" + track.value("path", track.value("name", ""));
        EXPECT_NE(world.resources().Load<eng::Texture>(path), nullptr) << path;
    }
    const std::string fallback = "Tracks/" + root.value("defaultTrack", std::string("Classic"));
    EXPECT_NE(world.resources().Load<eng::Texture>(fallback), nullptr);
}

TEST(TrackTextures, SkinsTileSeamlesslyWhenScrolled) {
    for (const std::string& name : TrackSkinNames()) {
        SCOPED_TRACE(name);
        const auto t = DrawTrackSkin(name, 128);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->wrapMode, eng::TextureWrapMode::Repeat);
        // The last row must flow into the first like any two neighbouring
        // rows do: compare the seam with the texture's typical row step.
        auto rowStep = [&](int a, int b) {
            // Mean colour distance between two rows, taken column by column and divided by the
            // width.
            float d = 0.0f;
            for (int x = 0; x < t->width(); ++x)
                d += glm::length(t->GetPixel(x, a).ToColor() - t->GetPixel(x, b).ToColor());
            return d / t->width();
        };
        // Despite its name this is the largest step between neighbouring rows, so the seam may be
        // as sharp as the sharpest edge inside the skin.
        float typical = 0.0f;
        for (int y = 0; y + 1 < t->height(); ++y)
            typical = std::max(typical, rowStep(y, y + 1));
        EXPECT_LE(rowStep(t->height() - 1, 0), typical + 1e-3f);
    }
}

TEST(TrackTextures, SkinsAreDistinctAndOpaque) {
    std::vector<eng::Color> averages;
    for (const std::string& name : TrackSkinNames()) {
        const auto t = DrawTrackSkin(name, 64);
        // Samples the diagonal, which touches every row and column of the 64 by 64 skin once.
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(t->GetPixel(i, i).a, 255);
        averages.push_back(Average(*t));
    }
    for (std::size_t a = 0; a < averages.size(); ++a) {
        for (std::size_t b = a + 1; b < averages.size(); ++b) {
            // Vec3 drops alpha, so two skins must differ in average red, green or blue.
            EXPECT_GT(glm::length(eng::Vec3(averages[a]) - eng::Vec3(averages[b])), 0.05f)
                << TrackSkinNames()[a] << " looks like " << TrackSkinNames()[b];
        }
    }
    EXPECT_EQ(DrawTrackSkin("NoSuchTrack"), nullptr);
}

}  // namespace
}  // namespace runmat::content
