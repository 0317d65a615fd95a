#pragma once
// Whole-file reads for inputs a user or a file system can point anywhere: only a
// regular file is read, and only up to a size cap, so a FIFO, a device or /dev/zero
// gives an error at once instead of blocking or filling memory. Any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class RegularFile {
  public:
    // More than any asset or data file the game has; less than a phone can afford to hold.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{64} << 20;

    enum class Status { Read, Missing, NotRegular, TooLarge, Failed };

    struct Result {
        Status status = Status::Failed;
        std::vector<std::uint8_t> bytes;
        // "<path>: <what is wrong>"; empty when the file was read.
        std::string error;
        bool ok() const { return status == Status::Read; }
    };

    static Result Read(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxBytes);
};

}  // namespace eng
