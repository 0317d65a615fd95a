#pragma once
// Appends timestamped lines (the console logger's formats) to one text file,
// opening and closing it for every line so nothing is lost on a crash. A file
// that cannot be written throws std::system_error to the caller of the log call.

#include <filesystem>
#include <string>

#include "common/logging/TimestampedLogger.h"

namespace runmat {

class DebugFileLogger : public TimestampedLogger {
  public:
    explicit DebugFileLogger(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

  protected:
    void WriteLine(Severity severity, std::string line) override;

  private:
    std::filesystem::path path_;
};

}  // namespace runmat
