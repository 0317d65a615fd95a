/*
 * Covers looking up assets by path and type, reading files from the asset folder, and the
 * overrides for the data folder and the clock. The asset path and the clock override are
 * process-wide, so the fixture puts the old path back and the clock test clears its override. File
 * tests run against a temporary folder with one known text file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

struct Texture {
    int id;
};

struct AssetFolder : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("runmat-res-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Taken while the fixture is built, before SetUp points the asset path elsewhere.
    std::filesystem::path previous = Paths::AssetPath();
    void SetUp() override {
        std::filesystem::create_directories(dir / "Text");
        std::ofstream(dir / "Text" / "hello.txt") << "hi there";
        Paths::SetAssetPath(dir);
    }
    void TearDown() override {
        Paths::SetAssetPath(previous);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(AssetFolder, ReadsTextAndBytesFromTheAssetFolder) {
    Resources resources;
    EXPECT_EQ(resources.LoadText("Text/hello.txt"), "hi there");
    EXPECT_FALSE(resources.LoadText("Text/missing.txt"));
    // No such file exists in the folder: registered bytes are found by name alone.
    resources.RegisterBytes("config", {1, 2, 3});
    EXPECT_EQ(resources.LoadBytes("config"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(AssetFolder, PathsThatLeaveTheAssetFolderNameNothing) {
    Resources resources;
    // The last path begins inside the folder, but its second ".." climbs out: Text/../../x comes
    // to ../x.
    for (const char* path : {"", "/etc/passwd", "../secret", "Text/../../x"}) {
        EXPECT_FALSE(resources.LoadBytes(path)) << path;
    }
}

TEST_F(AssetFolder, SpecialFilesNameNothingAndAreReported) {
    ASSERT_EQ(::mkfifo((dir / "Text" / "fifo").c_str(), 0600), 0);
    // The link itself lies inside the asset folder, so the path is acceptable and the refusal
    // comes from the kind of file it leads to.
    std::filesystem::create_symlink("/dev/zero", dir / "Text" / "zero");
    testsupport::LogCapture log;
    Resources resources;
    EXPECT_FALSE(resources.LoadBytes("Text/fifo"));
    EXPECT_FALSE(resources.LoadText("Text/zero"));
    EXPECT_FALSE(resources.LoadBytes("Text/missing"));
    EXPECT_TRUE(log.Contains("fifo: is a FIFO, not a regular file"));
    EXPECT_TRUE(log.Contains("zero: is a device, not a regular file"));
    // Three loads fail but two lines are logged, as the missing file returns nothing in silence.
    EXPECT_EQ(log.lines().size(), 2u) << "a missing file is no error";
}

TEST(Resources, TypedAssetsLoadByPathAndTypeAndFactoriesRunOnce) {
    Resources resources;
    int built = 0;
    resources.Register<Texture>("Tracks/Default", std::make_shared<Texture>(Texture{1}));
    resources.RegisterFactory<Texture>("Tracks/Lazy", [&] {
        ++built;
        return std::make_shared<Texture>(Texture{2});
    });
    EXPECT_EQ(resources.Load<Texture>("Tracks/Default")->id, 1);
    // The path exists but under another type, so the result is null, just as for an unknown path.
    EXPECT_EQ(resources.Load<int>("Tracks/Default"), nullptr);
    EXPECT_EQ(resources.Load<Texture>("Tracks/None"), nullptr);
    EXPECT_EQ(resources.Load<Texture>("Tracks/Lazy")->id, 2);
    resources.Load<Texture>("Tracks/Lazy");
    // The second load reuses the first result, so the factory has run once for two loads.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(resources.PathsOf<Texture>("Tracks/"),
              (std::vector<std::string>{"Tracks/Default", "Tracks/Lazy"}));
}

TEST(Paths, DataFolderOverrideIsCreatedOnUse) {
    auto dir =
        std::filesystem::temp_directory_path() / ("runmat-data-" + std::to_string(::getpid()));
    // Neither the folder nor its parent has been made by the test; asking for the path below
    // creates both levels.
    Paths::SetPersistentDataPath(dir / "nested");
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "nested"));
    std::filesystem::remove_all(dir);
}

TEST(Clock, OverrideFixesNowUntilCleared) {
    Clock::SetOverrideMillis(1'500);
    EXPECT_EQ(Clock::UtcNowMillis(), 1'500);
    // Seconds are rounded down: 1500 ms gives 1, and 2500 ms after the advance gives 2.
    EXPECT_EQ(Clock::UtcNowSeconds(), 1);
    Clock::AdvanceOverride(1'000);
    EXPECT_EQ(Clock::UtcNowSeconds(), 2);
    // A negative time is a valid override and does not clear it. It also shows the rounding goes
    // towards minus infinity, since plain integer division of -1 by 1000 would give 0.
    Clock::SetOverrideMillis(-1);
    EXPECT_EQ(Clock::UtcNowSeconds(), -1);
    // Returns to the real time. Left in place, the override would freeze the clock for tests that
    // run later in the same process.
    Clock::SetOverrideMillis(std::nullopt);
    EXPECT_GT(Clock::UtcNowSeconds(), 1'700'000'000);
}

}  // namespace
}  // namespace eng
