#pragma once
// The engine's debug console. Everything the engine or the game reports goes
// through here; by default lines go to stderr, and a test or a tool can
// install its own sink to capture them. Main-thread and worker threads alike
// may log: the sink is called under a lock.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error);
    static void Exception(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty sink restores the default (stderr).
    // Returns the previous sink so a scope can restore it.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};

}  // namespace eng
