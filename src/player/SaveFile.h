#pragma once
// Whole-file I/O for the save store, on POSIX calls so that every step's
// error is known. Replace never leaves a half-written file behind the name:
// it writes "<file>.tmp", fsyncs it, renames it over the file and fsyncs the
// folder. MoveAside renames an unreadable file to "<file>.corrupt-<unix
// seconds>" and keeps only the newest few of those.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace runmat {

class SaveFile {
  public:
    struct Failure {
        // The step and the error number: two failures of one kind log once.
        std::string kind;
        std::string message;
    };

    static std::optional<Failure> Replace(const std::filesystem::path& file,
                                          std::span<const std::uint8_t> bytes);
    // Throws std::system_error when the file cannot be read (a folder, no permission...).
    static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file);
    // The new name; throws std::filesystem::filesystem_error when the rename fails.
    static std::filesystem::path MoveAside(const std::filesystem::path& file,
                                           std::int64_t unixSeconds, int keep);

  private:
    static void PruneMovedAside(const std::filesystem::path& file, int keep);
};

}  // namespace runmat
