#pragma once
// The logging front end: every call goes to each registered logger in order.
// Until Init it logs through one ConsoleLogger; after Destroy, nowhere. Safe
// from any thread: the logger list is swapped whole and each call walks a
// snapshot, so Init/Destroy never pull a logger out from under a caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/LogValue.h"
#include "common/logging/Loggable.h"

namespace runmat {

class LogHub {
  public:
    using LoggerList = std::vector<std::shared_ptr<Loggable>>;

    // A copy of the current list.
    static LoggerList Loggers();
    static bool Initialised();

    // Does nothing for an empty list. Otherwise replaces the loggers (null
    // entries are dropped) and calls Init() on each, in order.
    static void Init(LoggerList loggers);
    // Calls Destroy() on each logger, then leaves the list empty.
    static void Destroy();
    // Back to the start-up state: one ConsoleLogger, not initialised.
    static void ResetToDefault();

    // The values may be anything LogValue accepts, or one ready LogObjects.
    // Every logger gets the call even when one throws; the first error is
    // then rethrown to the caller.
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void Log(
        const Args&... objects) {
        Log(LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void Debug(
        const Args&... objects) {
        Debug(LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void Info(
        const Args&... objects) {
        Info(LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void Warn(
        const Args&... objects) {
        Warn(LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void Error(
        std::int32_t errorCode, const Args&... objects) {
        Error(errorCode, LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void LogCh(
        std::string_view channel, const Args&... objects) {
        LogCh(channel, LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void DebugCh(
        std::string_view channel, const Args&... objects) {
        DebugCh(channel, LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void InfoCh(
        std::string_view channel, const Args&... objects) {
        InfoCh(channel, LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void WarnCh(
        std::string_view channel, const Args&... objects) {
        WarnCh(channel, LogObjects(LogValues(objects...)));
    }
    template <typename... Args>
    requires(std::constructible_from<LogValue, const Args&>&&...) static void ErrorCh(
        std::string_view channel, std::int32_t errorCode, const Args&... objects) {
        ErrorCh(channel, errorCode, LogObjects(LogValues(objects...)));
    }

    static void Log(LogObjects objects);
    static void Debug(LogObjects objects);
    static void Info(LogObjects objects);
    static void Warn(LogObjects objects);
    static void Error(std::int32_t errorCode, LogObjects objects);
    static void LogCh(std::string_view channel, LogObjects objects);
    static void DebugCh(std::string_view channel, LogObjects objects);
    static void InfoCh(std::string_view channel, LogObjects objects);
    static void WarnCh(std::string_view channel, LogObjects objects);
    static void ErrorCh(std::string_view channel, std::int32_t errorCode, LogObjects objects);

    // Debug of "Network Debug: " followed by msg.
    static void DebugNetwork(std::string_view msg);

    static std::string GetStringOf(LogObjects objects);

    // A code in 900000000..999999999 that groups log lines by their text:
    // 900000000 for an absent string, otherwise 900000000 + A * 100000 + B with
    // A from the first 10 characters (strings longer than 10 only) and B from
    // the whole string.
    static std::int32_t CreateErrorHash(std::optional<std::string_view> logString);
    // The 32-bit string hash behind CreateErrorHash (FNV-1a over the bytes).
    static std::int32_t StringHash(std::string_view text);
};

}  // namespace runmat
