#pragma once
// Where the application keeps its files. The persistent data folder holds the
// save; by default it is the per-user data folder (XDG_DATA_HOME/Runmat, or
// ~/.local/share/Runmat; the platform layer may set SDL's pref path instead),
// and --data-dir overrides it. The asset folder holds generated resources.

#include <filesystem>
#include <string>

namespace eng {

class Paths {
  public:
    // Creates the folder on first use; throws std::runtime_error when it cannot.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path folder);

    // RUNMAT_ASSET_DIR when set, else "assets" beside the executable's folder.
    static std::filesystem::path AssetPath();
    static void SetAssetPath(std::filesystem::path folder);
};

}  // namespace eng
