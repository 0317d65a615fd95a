/*
 * Writes through ConsoleLogger into two temporary files standing for standard output and standard
 * error, then reads them back to check the stream, the time stamp and the channel prefix of each
 * line.
 */
#include "common/logging/ConsoleLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace runmat {
namespace {

using ::testing::MatchesRegex;

std::string ReadAll(std::FILE* file) {
    // The logger leaves the position at the end. Rewinding flushes what was written and allows the
    // switch from writing to reading.
    std::rewind(file);
    std::string text;
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    return text;
}

class ConsoleLoggerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        std::fclose(out);
        std::fclose(err);
    }

    // Both files are declared before the logger because members are initialised in order and it
    // takes them. Each test has its own fixture, so they start empty.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ConsoleLogger logger{out, err};
};

TEST_F(ConsoleLoggerTest, WritesTimestampedLinesToStandardOutput) {
    logger.Log(LogValues("lap", 3));
    logger.Debug(LogValues("d"));
    logger.Info(LogValues("i"));
    EXPECT_THAT(ReadAll(out), MatchesRegex("[0-9]?[0-9]:[0-9][0-9]:[0-9][0-9] lap 3\n"
                                           "[0-9]?[0-9]:[0-9][0-9]:[0-9][0-9] d\n"
                                           "[0-9]?[0-9]:[0-9][0-9]:[0-9][0-9] i\n"));
    EXPECT_EQ(ReadAll(err), "");
}

TEST_F(ConsoleLoggerTest, WritesProblemsToStandardErrorWithoutTheErrorCode) {
    logger.Warn(LogValues("w"));
    logger.Error(4242, LogValues("e"));
    logger.WarnCh("net", LogValues("wc"));
    logger.ErrorCh("net", 4242, LogValues("ec"));
    logger.FatalCh("net", 4242, LogValues("fc"));
    // The pattern must match the whole text, so a 4242 anywhere would fail it.
    EXPECT_THAT(ReadAll(err), MatchesRegex("[0-9:]+ w\n[0-9:]+ e\nNET:\t[0-9:]+ wc\n"
                                           "NET:\t[0-9:]+ ec\nNET:\t[0-9:]+ fc\n"));
    EXPECT_EQ(ReadAll(out), "");
}

TEST_F(ConsoleLoggerTest, PrefixesChannelFormsWithTheUpperCasedChannel) {
    logger.LogCh("comms", LogValues("hello"));
    logger.DebugCh("comms", LogValues("a", "b"));
    // With no values the line still ends in the space after the time.
    logger.InfoCh("Race", LogValues());
    EXPECT_THAT(ReadAll(out), MatchesRegex("COMMS:\t[0-9:]+ hello\nCOMMS:\t[0-9:]+ a b\n"
                                           "RACE:\t[0-9:]+ \n"));
}

}  // namespace
}  // namespace runmat
