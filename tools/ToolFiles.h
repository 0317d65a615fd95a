// File access for runmat-tool commands: whole-file reads of regular files only (capped at
// eng::RegularFile::kMaxBytes) with clear errors, and writes that replace the target only once
// every byte is on disk and only when it is a regular file or absent, so a failed build never
// leaves a half-written resource and a FIFO, device or symlink at the output is left alone.
#pragma once

#include <filesystem>
#include <string>

#include "messages/codec/Message.h"

namespace runmat::tool {

class ToolFiles {
  public:
    static Bytes ReadBytes(const std::filesystem::path& path);
    static std::string ReadText(const std::filesystem::path& path);
    static void WriteAtomically(const std::filesystem::path& path, const Bytes& bytes);
};

}  // namespace runmat::tool
