#include "ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "ToolContext.h"
#include "engine/core/RegularFile.h"

namespace runmat::tool {

namespace {

Bytes ReadAll(const std::filesystem::path& path) {
    eng::RegularFile::Result read = eng::RegularFile::Read(path);
    if (!read.ok()) throw ToolError(read.error);
    return std::move(read.bytes);
}

// Renaming over a FIFO, a device, a folder or a symlink would silently turn it into a plain
// file (or write through the link's target's folder entry); only a regular file or nothing
// may be replaced. Returns the mode the new file should carry.
mode_t ReplaceableMode(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            throw ToolError(
                fmt::format("{}: cannot check: {}", path.string(), std::strerror(errno)));
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }
    if (!S_ISREG(info.st_mode)) {
        throw ToolError(
            fmt::format("{}: not a regular file; refusing to replace it", path.string()));
    }
    return info.st_mode & 07777;
}

// A uniquely named file beside the target, created exclusively, so nothing already there
// (a planted symlink included) is followed or truncated.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::filesystem::path folder =
            target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        name_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0) {
            throw ToolError(fmt::format("{}: cannot create a file beside it: {}", target.string(),
                                        std::strerror(errno)));
        }
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(const Bytes& bytes, mode_t mode) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail("write failed");
            done += static_cast<std::size_t>(n);
        }
        if (::fchmod(fd_, mode) != 0) Fail("cannot set its mode");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail("write failed");
    }

    void RenameTo(const std::filesystem::path& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            throw ToolError(
                fmt::format("{}: cannot replace: {}", target.string(), std::strerror(errno)));
        }
        kept_ = true;
    }

  private:
    [[noreturn]] void Fail(std::string_view what) const {
        throw ToolError(fmt::format("{}: {}: {}", name_, what, std::strerror(errno)));
    }

    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

}  // namespace

Bytes ToolFiles::ReadBytes(const std::filesystem::path& path) {
    return ReadAll(path);
}

std::string ToolFiles::ReadText(const std::filesystem::path& path) {
    const Bytes bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

void ToolFiles::WriteAtomically(const std::filesystem::path& path, const Bytes& bytes) {
    const mode_t mode = ReplaceableMode(path);
    TemporaryFile temporary(path);
    temporary.Write(bytes, mode);
    // Checked again after the write: the target may have changed while the bytes went out.
    ReplaceableMode(path);
    temporary.RenameTo(path);
}

}  // namespace runmat::tool
