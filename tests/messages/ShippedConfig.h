// The shipped "config" resource, as the build writes it into the asset folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "messages/codec/MessageReader.h"
#include "messages/config/GameConfig.h"

namespace runmat::test {

// Reads the whole file named config from the folder in RUNMAT_ASSET_DIR and decodes it into a new
// GameConfig; an unset variable or a file that cannot be opened throws std::runtime_error.
inline GameConfig LoadShippedConfig() {
    const char* assets = std::getenv("RUNMAT_ASSET_DIR");
    if (assets == nullptr) throw std::runtime_error("RUNMAT_ASSET_DIR is not set");
    std::ifstream in(std::filesystem::path(assets) / "config", std::ios::binary);
    if (!in) throw std::runtime_error(std::string("no config resource in ") + assets);
    // The extra parentheses stop this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GameConfig config;
    MessageReader::MergeFrom(config, bytes);
    return config;
}

}  // namespace runmat::test
