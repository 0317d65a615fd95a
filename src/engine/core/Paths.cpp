/*
 * Holds the two configured folders behind one mutex and works out a default when one is first
 * asked for. A folder set earlier wins, and the environment is then not consulted.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace eng {
namespace {

struct Folders {
    std::mutex mutex;
    std::filesystem::path data;
    std::filesystem::path assets;
};

Folders& ConfiguredFolders() {
    static Folders folders;
    return folders;
}

std::filesystem::path DefaultDataPath() {
    // An empty variable counts as unset, here and for the others below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "Runmat";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "Runmat";
    }
    return std::filesystem::temp_directory_path() / "Runmat";
}

std::filesystem::path DefaultAssetPath() {
    if (const char* dir = std::getenv("RUNMAT_ASSET_DIR"); dir && *dir) return dir;
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "assets";
    // Goes up two levels, from the file to its folder and then to the parent: /opt/game/bin/app
    // gives /opt/game/assets.
    return exe.parent_path().parent_path() / "assets";
}

}  // namespace

std::filesystem::path Paths::PersistentDataPath() {
    auto& state = ConfiguredFolders();
    std::lock_guard lock(state.mutex);
    // An empty path means "not configured", so setting one brings the default back at the next
    // call.
    if (state.data.empty()) state.data = DefaultDataPath();
    std::error_code error;
    // Runs on each call; an existing folder is no error, and one deleted meanwhile is made again.
    std::filesystem::create_directories(state.data, error);
    if (error) {
        throw std::runtime_error("cannot create the data folder " + state.data.string() + ": " +
                                 error.message());
    }
    return state.data;
}

void Paths::SetPersistentDataPath(std::filesystem::path folder) {
    auto& state = ConfiguredFolders();
    std::lock_guard lock(state.mutex);
    state.data = std::move(folder);
}

std::filesystem::path Paths::AssetPath() {
    auto& state = ConfiguredFolders();
    std::lock_guard lock(state.mutex);
    if (state.assets.empty()) state.assets = DefaultAssetPath();
    return state.assets;
}

void Paths::SetAssetPath(std::filesystem::path folder) {
    auto& state = ConfiguredFolders();
    std::lock_guard lock(state.mutex);
    state.assets = std::move(folder);
}

}  // namespace eng
