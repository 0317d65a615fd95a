/*
 * Sends lines of Problem severity to the error stream and the rest to the output stream, flushing
 * after each.
 */
#include "common/logging/ConsoleLogger.h"

namespace runmat {

ConsoleLogger::ConsoleLogger(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

void ConsoleLogger::WriteLine(Severity severity, std::string line) {
    std::FILE* stream = severity == Severity::Problem ? err_ : out_;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace runmat
