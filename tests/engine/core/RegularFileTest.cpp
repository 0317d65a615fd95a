/*
 * Checks that reading succeeds for regular files within a size cap and that other paths are
 * refused with a status and a message. The fixture makes a folder for each test, fills it with
 * small files and removes it afterwards. The refusals run from one table of paths, all with a cap
 * of 4 bytes.
 */
#include "engine/core/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace eng {
namespace {

class RegularFileTest : public ::testing::Test {
  protected:
    // The process id and the test's name keep tests running at the same time out of each other's
    // folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("runmat-file-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, std::string_view data) {
        // The temporary stream closes at the end of the statement, so the data is on file before a
        // test reads it.
        std::ofstream(dir / name, std::ios::binary) << data;
    }
};

TEST_F(RegularFileTest, ReadsARegularFileUpToTheCap) {
    Write("four", "abcd");
    Write("empty", "");
    // The cap is inclusive: four bytes pass with a cap of 4, while the five-byte file further down
    // is refused.
    const auto four = RegularFile::Read(dir / "four", 4);
    EXPECT_TRUE(four.ok()) << four.error;
    EXPECT_EQ(four.bytes, (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_TRUE(four.error.empty());
    EXPECT_TRUE(RegularFile::Read(dir / "empty").ok());
    EXPECT_TRUE(RegularFile::Read(dir / "empty").bytes.empty());
}

// /proc files say they are empty and are not: reading goes on past the size
// fstat gave, and still stops at the cap.
TEST_F(RegularFileTest, ReadsPastTheStatedSizeUpToTheCap) {
    // Read through a plain stream first, to have something to compare with.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(expected.empty());
    const auto whole = RegularFile::Read("/proc/self/cmdline");
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), expected);
    const auto capped = RegularFile::Read("/proc/self/cmdline", 2);
    // Going over the cap is an error and does not return a shortened result.
    EXPECT_EQ(capped.status, RegularFile::Status::TooLarge);
}

TEST_F(RegularFileTest, RefusesEverythingElseWithAReason) {
    Write("five", "abcde");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened
    // it the ordinary way would hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link is followed to its target, and this device never reaches an end of file.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    struct Case {
        std::filesystem::path path;
        RegularFile::Status status;
        std::string error;
    };
    // In the last case a regular file stands where a folder is needed. The open fails for another
    // reason than a missing name but still counts as Missing.
    const Case cases[] = {
        {dir / "five", RegularFile::Status::TooLarge, "five: larger than 4 bytes"},
        {dir / "fifo", RegularFile::Status::NotRegular, "fifo: is a FIFO, not a regular file"},
        {dir / "zero", RegularFile::Status::NotRegular, "zero: is a device, not a regular file"},
        {dir, RegularFile::Status::NotRegular, "is a folder, not a file"},
        {dir / "missing", RegularFile::Status::Missing, "missing: cannot open: No such file"},
        {dir / "five" / "x", RegularFile::Status::Missing, "cannot open"},
    };
    for (const Case& c : cases) {
        const auto read = RegularFile::Read(c.path, 4);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_FALSE(read.ok()) << c.path;
        // Looks for a part of the message only, since the full text can hold the temporary
        // folder's path.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.error << " / " << read.error;
        EXPECT_TRUE(read.bytes.empty());
    }
}

}  // namespace
}  // namespace eng
