#pragma once
// The interface every logger implements. LogHub fans each call out to its
// loggers in order; the values arrive already turned into strings. A logger
// may throw (a file that cannot be written); it keeps no state between calls.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/logging/LogValue.h"

namespace runmat {

using LogObjects = std::span<const LogValue>;

class Loggable {
  public:
    virtual ~Loggable() = default;

    virtual void Init() = 0;
    virtual void Destroy() = 0;
    virtual void Log(LogObjects objects) = 0;
    virtual void Debug(LogObjects objects) = 0;
    virtual void Info(LogObjects objects) = 0;
    virtual void Warn(LogObjects objects) = 0;
    virtual void Error(std::int32_t errorCode, LogObjects objects) = 0;
    virtual void LogCh(std::string_view channel, LogObjects objects) = 0;
    virtual void DebugCh(std::string_view channel, LogObjects objects) = 0;
    virtual void InfoCh(std::string_view channel, LogObjects objects) = 0;
    virtual void WarnCh(std::string_view channel, LogObjects objects) = 0;
    virtual void ErrorCh(std::string_view channel, std::int32_t errorCode, LogObjects objects) = 0;
};

}  // namespace runmat
