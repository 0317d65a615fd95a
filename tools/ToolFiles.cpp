#include "ToolFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "ToolContext.h"

namespace runmat::tool {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        throw ToolError(fmt::format("{}: is a folder, not a file", path.string()));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ToolError(fmt::format("{}: cannot open: {}", path.string(), std::strerror(errno)));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError(fmt::format("{}: read failed", path.string()));
    return data;
}

}  // namespace

Bytes ToolFiles::ReadBytes(const std::filesystem::path& path) {
    const std::string data = ReadAll(path);
    return Bytes(data.begin(), data.end());
}

std::string ToolFiles::ReadText(const std::filesystem::path& path) {
    return ReadAll(path);
}

void ToolFiles::WriteAtomically(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw ToolError(
                fmt::format("{}: cannot create: {}", temporary.string(), std::strerror(errno)));
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            throw ToolError(fmt::format("{}: write failed", temporary.string()));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary);
        throw ToolError(fmt::format("{}: cannot replace: {}", path.string(), ec.message()));
    }
}

}  // namespace runmat::tool
