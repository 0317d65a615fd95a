#pragma once
// Forwards log calls to the engine's debug console (eng::Log) as the bare
// message: no time, no channel. Log/debug/info go out as info, warn as a
// warning, error as an error.

#include <cstdint>
#include <string_view>

#include "common/logging/Loggable.h"

namespace runmat {

class LoggerToEngine : public Loggable {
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
};

}  // namespace runmat
