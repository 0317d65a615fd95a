/*
 * Checks that a file logger touches the disk only on its first write, appends after that, and
 * throws std::system_error to the caller when its path cannot be opened. The fixture gives each
 * test its own temporary folder and reads log files back whole, so the patterns match complete
 * contents.
 */
#include "common/logging/DebugFileLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "common/logging/LogHub.h"

namespace runmat {
namespace {

namespace fs = std::filesystem;
using ::testing::MatchesRegex;

class DebugFileLoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart.
        dir = fs::temp_directory_path() /
              ("runmat-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The hub is static, so a logger set by a test would otherwise outlive its folder.
        LogHub::ResetToDefault();
        fs::remove_all(dir);
    }

    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(DebugFileLoggerTest, CreatesTheFileWithTheFirstLineAndAppendsTheRest) {
    const fs::path path = dir / "debug.log";
    DebugFileLogger logger(path);
    EXPECT_FALSE(fs::exists(path));
    logger.Info(LogValues("first", 1));
    EXPECT_THAT(Contents(path), MatchesRegex("[0-9:]+ first 1\n"));
    logger.ErrorCh("comms", 5, LogValues("second"));
    logger.FatalCh("comms", 5, LogValues("third"));
    // The code 5 is not written to the file.
    EXPECT_THAT(Contents(path),
                MatchesRegex("[0-9:]+ first 1\nCOMMS:\t[0-9:]+ second\nCOMMS:\t[0-9:]+ third\n"));
}

TEST_F(DebugFileLoggerTest, KeepsWhatTheFileAlreadyHeld) {
    const fs::path path = dir / "old.log";
    // The temporary stream closes with this statement, so the text is on disk before the logger
    // opens the file.
    std::ofstream(path) << "earlier run\n";
    DebugFileLogger(path).Warn(LogValues("now"));
    EXPECT_THAT(Contents(path), MatchesRegex("earlier run\n[0-9:]+ now\n"));
}

TEST_F(DebugFileLoggerTest, RaisesTheFileErrorToTheCaller) {
    DebugFileLogger missingFolder(dir / "no-such-folder" / "debug.log");
    EXPECT_THROW(missingFolder.Info(LogValues("x")), std::system_error);
    DebugFileLogger aFolder(dir);
    EXPECT_THROW(aFolder.Info(LogValues("x")), std::system_error);

    // Init must not throw, because the file is opened only by the later Info.
    LogHub::Init({std::make_shared<DebugFileLogger>(dir / "no-such-folder" / "hub.log")});
    EXPECT_THROW(LogHub::Info("through the hub"), std::system_error);
}

}  // namespace
}  // namespace runmat
