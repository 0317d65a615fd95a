/*
 * Checks that images baked to files load exactly as they would be drawn in code, and that a bad
 * file falls back to drawing. The fixture bakes everything into a temporary folder and points the
 * global asset path at it, then loading goes through a world whose resources have the textures or
 * sprites registered. A captured log tells the two routes apart, because the pictures are the same
 * either way: silence means the file was used, a warning names why it was not.
 */
#include "content/BakedImages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "content/SpriteSet.h"
#include "content/TrackTextures.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "support/LogCapture.h"

namespace runmat::content {
namespace {

// An asset folder holding a fresh bake, made the game's asset folder.
struct BakedFolder : ::testing::Test {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("runmat-baked-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read when the fixture is constructed, before SetUp changes the global path, so that TearDown
    // can put the old one back.
    std::filesystem::path previous = eng::Paths::AssetPath();
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(BakedImages::WriteAll(dir, &error)) << error;
        eng::Paths::SetAssetPath(dir);
    }
    void TearDown() override {
        eng::Paths::SetAssetPath(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path FileOf(const std::string& imagePath) const {
        return dir / BakedImages::FileFor(imagePath);
    }
};

// Each call registers into a new world. The shared pointer keeps the texture alive after that
// world is destroyed on return.
std::shared_ptr<eng::Texture> LoadTexture(const std::string& path) {
    eng::World world;
    RegisterTrackTextures(world);
    return world.resources().Load<eng::Texture>(path);
}

std::shared_ptr<eng::Sprite> LoadSpriteFromSet(const std::string& path) {
    eng::World world;
    RegisterSpriteSet(world);
    return LoadSprite(world, path);
}

void ExpectSameSkin(const eng::Texture& loaded, const eng::Texture& drawn) {
    EXPECT_EQ(loaded.name(), drawn.name());
    EXPECT_EQ(loaded.width(), drawn.width());
    EXPECT_EQ(loaded.wrapMode, drawn.wrapMode);
    EXPECT_EQ(loaded.filterMode, drawn.filterMode);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole pixel buffers.
    EXPECT_TRUE(loaded.pixels() == drawn.pixels());
}

TEST_F(BakedFolder, LoadsEveryImageAsDrawnWithoutWarnings) {
    testsupport::LogCapture log;
    for (const std::string& name : TrackSkinNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(FileOf("Tracks/" + name)));
        EXPECT_NE(LoadTexture("Tracks/" + name), nullptr);
    }
    ExpectSameSkin(*LoadTexture("Tracks/Lava"), *DrawTrackSkin("Lava"));
    for (const std::string& path : SpritePaths()) {
        SCOPED_TRACE(path);
        const auto loaded = LoadSpriteFromSet(path);
        const auto drawn = DrawSprite(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->name(), drawn->name());
        EXPECT_EQ(loaded->border(), drawn->border());
        EXPECT_EQ(loaded->rect(), drawn->rect());
        EXPECT_TRUE(loaded->pixels() == drawn->pixels());
    }
    // The message is evaluated just on failure, when there is at least one line; calling front()
    // on an empty log would be undefined.
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
}

TEST_F(BakedFolder, DrawsAMissingOrDamagedImageAndSaysSo) {
    // Each case names a way to spoil the file and a fragment of the warning it must cause, so the
    // log has to give the right reason and not just any.
    const struct {
        const char* what;
        void (*damage)(const std::filesystem::path&);
        const char* reason;
    } cases[] = {
        {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); },
         "no baked image"},
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 100); },
         "pixel bytes"},
        {"a folder in its place",
         [](const std::filesystem::path& f) {
             // A directory cannot be created where a file of that name exists, so the file goes
             // first.
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         },
         "is a folder"},
    };
    const auto drawn = DrawTrackSkin("Classic");
    const auto file = FileOf("Tracks/Classic");
    const auto good = dir / "good.px";
    std::filesystem::copy_file(file, good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the good copy. remove_all copes with a missing file, a file or a
        // folder, and copy_file would fail if the target were still there.
        std::filesystem::remove_all(file);
        std::filesystem::copy_file(good, file);
        c.damage(file);
        // A new capture for each case, opened after the damage, so a warning from an earlier case
        // cannot satisfy this one.
        testsupport::LogCapture log;
        const auto loaded = LoadTexture("Tracks/Classic");
        ASSERT_NE(loaded, nullptr);
        ExpectSameSkin(*loaded, *drawn);
        EXPECT_TRUE(log.Contains(c.reason)) << (log.lines().empty() ? "" : log.texts().front());
        EXPECT_TRUE(log.Contains("drawing Tracks/Classic instead"));
    }
}

}  // namespace
}  // namespace runmat::content
