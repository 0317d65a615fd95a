/*
 * Opens, appends to and closes the file within each WriteLine call, and turns a failure of any of
 * these steps into std::system_error.
 */
#include "common/logging/DebugFileLogger.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace runmat {
namespace {

[[noreturn]] void ThrowFileError(int error, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(),
                            "cannot append to log file " + path.string());
}

}  // namespace

DebugFileLogger::DebugFileLogger(std::filesystem::path path) : path_(std::move(path)) {}

void DebugFileLogger::WriteLine(Severity, std::string line) {
    line += '\n';
    // "a" creates the file or appends at its end; "e" keeps it out of children.
    std::FILE* file = std::fopen(path_.c_str(), "ae");
    if (file == nullptr) ThrowFileError(errno, path_);
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Saved before fclose, which may overwrite errno; the file is closed even after a failed
    // write.
    const int writeError = errno;
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    const bool closed = std::fclose(file) == 0;
    if (!written) ThrowFileError(writeError, path_);
    if (!closed) ThrowFileError(errno, path_);
}

}  // namespace runmat
