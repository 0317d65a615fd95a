/*
 * Sends plain and channel messages through LoggerToEngine into a capturing engine sink, then
 * compares the received level names and texts in call order.
 */
#include "app/LoggerToEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace runmat {
namespace {

using ::testing::ElementsAre;

TEST(LoggerToEngine, WritesTheBareMessageAtTheMatchingEngineLevel) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so the earlier sink is kept and put back before the
    // vector goes.
    const eng::Log::Sink previous =
        eng::Log::SetSink([&](eng::LogLevel level, std::string_view text) {
            lines.push_back(std::string(eng::Log::LevelName(level)) + " " + std::string(text));
        });
    LoggerToEngine logger;
    logger.Log(LogValues("l", 1));
    logger.Debug(LogValues("d"));
    logger.Info(LogValues("i"));
    logger.Warn(LogValues("w"));
    logger.Error(3, LogValues("e"));
    logger.LogCh("comms", LogValues("lc"));
    logger.DebugCh("comms", LogValues("dc"));
    logger.InfoCh("comms", LogValues("ic"));
    logger.WarnCh("comms", LogValues("wc"));
    logger.ErrorCh("comms", 3, LogValues("ec"));
    eng::Log::SetSink(previous);
    // Plain and debug messages both arrive as info, and neither the channel nor the error code 3
    // appears in the text.
    EXPECT_THAT(lines, ElementsAre("info l 1", "info d", "info i", "warning w", "error e",
                                   "info lc", "info dc", "info ic", "warning wc", "error ec"));
}

}  // namespace
}  // namespace runmat
