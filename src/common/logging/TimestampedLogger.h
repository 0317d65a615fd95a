#pragma once
// Base of the loggers that write "H:mm:ss message" lines (console, file):
// formats every operation's line and hands it to WriteLine, marking the
// warning, error and fatal forms as problems. The error code is not printed.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/logging/Loggable.h"

namespace runmat {

class TimestampedLogger : public Loggable {
  public:
    void Init() override {}
    void Destroy() override {}
    void Log(LogObjects objects) override;
    void Debug(LogObjects objects) override;
    void Info(LogObjects objects) override;
    void Warn(LogObjects objects) override;
    void Error(std::int32_t errorCode, LogObjects objects) override;
    void LogCh(std::string_view channel, LogObjects objects) override;
    void DebugCh(std::string_view channel, LogObjects objects) override;
    void InfoCh(std::string_view channel, LogObjects objects) override;
    void WarnCh(std::string_view channel, LogObjects objects) override;
    void ErrorCh(std::string_view channel, std::int32_t errorCode, LogObjects objects) override;
    void FatalCh(std::string_view channel, std::int32_t errorCode, LogObjects objects);

  protected:
    enum class Severity { Normal, Problem };

    // line has no line break; the implementation adds its own.
    virtual void WriteLine(Severity severity, std::string line) = 0;

  private:
    void Plain(Severity severity, LogObjects objects);
    void Channel(Severity severity, std::string_view channel, LogObjects objects);
};

}  // namespace runmat
