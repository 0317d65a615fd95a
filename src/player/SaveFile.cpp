/*
 * Replace writes the new bytes to a temporary file, syncs it, renames it over the target and then
 * syncs the folder, reporting trouble as a Failure value. ReadAll and MoveAside throw instead, so
 * a caller can handle reading, parsing and moving with try blocks. MoveAside renames a file to a
 * time-stamped name and then prunes the older ones, recognising them by that same name pattern.
 */
#include "player/SaveFile.h"

#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <system_error>
#include <tuple>
#include <utility>

namespace runmat {
namespace fs = std::filesystem;
namespace {

// MoveAside builds names with this text and PruneMovedAside searches for it, so changing it leaves
// files with the old infix unpruned.
constexpr const char* kCorruptInfix = ".corrupt-";

// Owns one file descriptor and closes it on every return path. Copying is deleted because two
// owners would close the same number twice. Close leaves -1 behind, so the destructor does not
// close again.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // close() reports the last deferred write error on some file systems.
    int Close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

// The kind is the step and error number without the path, such as "fsync:5", so repeats of one
// problem compare equal. The error arrives by value because later calls, such as the unlink in
// Replace, may change errno.
SaveFile::Failure Fail(const char* step, const fs::path& path, int error) {
    return {std::string(step) + ":" + std::to_string(error),
            std::string(step) + " " + path.string() + ": " + std::strerror(error)};
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // write may accept only part of the data: if 60 of 100 bytes go out, the next round offers
        // the remaining 40. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of zero sets no errno, so one is supplied for the caller's Fail to report.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder
// (EINVAL): the rename is then as safe as they make it.
std::optional<SaveFile::Failure> SyncFolder(const fs::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Fail("open folder", folder, errno);
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Fail("fsync folder", folder, errno);
    return std::nullopt;
}

std::optional<SaveFile::Failure> WriteTemporary(const fs::path& tmp,
                                                std::span<const std::uint8_t> bytes) {
    // O_TRUNC clears whatever an interrupted earlier write left under this name.
    Descriptor out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0) return Fail("create", tmp, errno);
    if (!WriteAll(out.get(), bytes)) return Fail("write", tmp, errno);
    // The data has to be on disk before Replace renames the file; otherwise a crash could leave
    // the final name on incomplete contents.
    if (::fsync(out.get()) != 0) return Fail("fsync", tmp, errno);
    if (out.Close() != 0) return Fail("close", tmp, errno);
    return std::nullopt;
}

// (seconds, counter) of "<name>.corrupt-<seconds>[-<counter>]"; nullopt for other names.
std::optional<std::pair<std::int64_t, int>> MovedAsideStamp(const std::string& name,
                                                            const std::string& prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const char* p = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    std::int64_t seconds = 0;
    // With the prefix "store.corrupt-", the ending "1700" gives (1700, 0) and "1700-2" gives
    // (1700, 2), while "1700x" is refused. Pruning therefore leaves files with other endings
    // alone.
    auto [afterSeconds, error] = std::from_chars(p, end, seconds);
    if (error != std::errc() || afterSeconds == p) return std::nullopt;
    if (afterSeconds == end) return std::pair{seconds, 0};
    int counter = 0;
    if (*afterSeconds != '-') return std::nullopt;
    auto [afterCounter, error2] = std::from_chars(afterSeconds + 1, end, counter);
    if (error2 != std::errc() || afterCounter != end) return std::nullopt;
    return std::pair{seconds, counter};
}

}  // namespace

std::optional<SaveFile::Failure> SaveFile::Replace(const fs::path& file,
                                                   std::span<const std::uint8_t> bytes) {
    fs::path tmp = file;
    // The temporary file sits beside the target, because rename cannot move a file across file
    // systems.
    tmp += ".tmp";
    if (auto failure = WriteTemporary(tmp, bytes)) {
        ::unlink(tmp.c_str());
        return failure;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        // Built before the unlink, which could overwrite errno.
        auto failure = Fail("rename", file, errno);
        ::unlink(tmp.c_str());
        return failure;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the folder lives in memory until it is copied to
    // IndexedDB; the page copies it now, after the rename.
    EM_ASM(if (Module.runmatFlushSave) Module.runmatFlushSave(););
#endif
    // By now the file name already leads to the new bytes; a failure here means that the rename
    // may not survive a crash.
    return SyncFolder(file.parent_path());
}

std::vector<std::uint8_t> SaveFile::ReadAll(const fs::path& file) {
    auto error = [&file](int code) {
        return std::system_error(code, std::generic_category(), "cannot read " + file.string());
    };
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) throw error(errno);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) throw error(errno);
    // Opening a folder read-only can succeed, so anything but a regular file is turned down before
    // the read.
    if (!S_ISREG(info.st_mode)) throw error(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    std::vector<std::uint8_t> bytes;
    // The size only saves reallocations. The loop reads until the end of the file, so a size that
    // changes meanwhile does no harm.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw error(errno);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

fs::path SaveFile::MoveAside(const fs::path& file, std::int64_t unixSeconds, int keep) {
    const std::string base = file.filename().string() + kCorruptInfix + std::to_string(unixSeconds);
    fs::path target = file.parent_path() / base;
    // rename would silently replace an existing file, so the loop looks for a free name: the base,
    // then base-1, base-2 and so on. A dangling link counts as taken.
    for (int counter = 1; fs::symlink_status(target).type() != fs::file_type::not_found; ++counter)
        target = file.parent_path() / (base + "-" + std::to_string(counter));
    fs::rename(file, target);
    PruneMovedAside(file, keep);
    return target;
}

void SaveFile::PruneMovedAside(const fs::path& file, int keep) {
    const std::string prefix = file.filename().string() + kCorruptInfix;
    std::vector<std::tuple<std::int64_t, int, fs::path>> moved;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (auto stamp = MovedAsideStamp(name, prefix))
            moved.emplace_back(stamp->first, stamp->second, entry.path());
    }
    // Newest first, by seconds and then by counter as a number, so counter 10 ranks above 2.
    std::sort(moved.begin(), moved.end(), std::greater<>());
    // With keep at 3 and five files, entries 3 and 4 are removed; a negative keep counts as 0 and
    // removes them all. A failed removal is ignored, since the save itself has already been moved.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < moved.size(); ++i)
        fs::remove(std::get<2>(moved[i]), error);
}

}  // namespace runmat
