#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace eng {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

RegularFile::Result Fail(RegularFile::Status status, const std::filesystem::path& path,
                         std::string_view what) {
    RegularFile::Result result;
    result.status = status;
    result.error = fmt::format("{}: {}", path.string(), what);
    return result;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

std::string Size(std::uintmax_t bytes) {
    if (bytes % (std::uintmax_t{1} << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    return fmt::format("{} bytes", bytes);
}

}  // namespace

RegularFile::Result RegularFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is then
    // checked on what was opened, not on the name, which may have changed in between.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        const int error = errno;
        const Status status =
            error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed;
        return Fail(status, path, fmt::format("cannot open: {}", std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return Fail(Status::Failed, path, fmt::format("cannot stat: {}", std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) return Fail(Status::NotRegular, path, KindOf(info.st_mode));
    const auto tooLarge = [&] {
        return Fail(Status::TooLarge, path, fmt::format("larger than {}", Size(maxBytes)));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    Result result;
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    std::uint8_t probe[4096];
    while (true) {
        // The file may grow while it is read: one byte past the cap is enough to tell. Reading
        // at the end goes through `probe` first, so a file that ends where fstat said (nearly
        // every one) is never copied into a larger buffer.
        const bool full = used == result.bytes.size();
        if (full && used > maxBytes) return tooLarge();
        std::uint8_t* into = full ? probe : result.bytes.data() + used;
        const ssize_t n = ::read(file.fd, into, full ? sizeof probe : result.bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return Fail(Status::Failed, path, fmt::format("read failed: {}", std::strerror(errno)));
        if (n == 0) break;
        if (full) {
            result.bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, used + 4096 + used / 2));
            const std::size_t kept =
                std::min(static_cast<std::size_t>(n), result.bytes.size() - used);
            std::copy(probe, probe + kept,
                      result.bytes.begin() + static_cast<std::ptrdiff_t>(used));
            used += kept;
            continue;
        }
        used += static_cast<std::size_t>(n);
    }
    if (used > maxBytes) return tooLarge();
    result.bytes.resize(used);
    result.status = Status::Read;
    return result;
}

}  // namespace eng
