#pragma once
// Timestamped lines on the process's standard output (log, debug, info) and
// standard error (warn, error, fatal). The default logger of LogHub. Each line
// is written with one stdio call, so lines from several threads never mix.

#include <cstdio>
#include <string>

#include "common/logging/TimestampedLogger.h"

namespace runmat {

class ConsoleLogger : public TimestampedLogger {
  public:
    // The streams are the process's by default; tests pass their own.
    explicit ConsoleLogger(std::FILE* out = stdout, std::FILE* err = stderr);

  protected:
    void WriteLine(Severity severity, std::string line) override;

  private:
    std::FILE* out_;
    std::FILE* err_;
};

}  // namespace runmat
