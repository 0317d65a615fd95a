#pragma once
// Owns the player's one PlayerSave for the life of the process and mirrors it
// to the file "store" in the persistent data folder. The file is replaced
// atomically (the folder always holds the previous or the new complete save);
// a file that cannot be read is moved aside, never overwritten; a failed
// write is logged once per kind and the save in memory stays authoritative.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "messages/config/ConfigCarPreset.h"
#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {

class PlayerHost;

class PlayerSaveStore {
  public:
    static constexpr std::int32_t SaveVersion = 1;
    static constexpr const char* FileName = "store";
    // Moved-aside unreadable saves kept in the folder, newest first.
    static constexpr int KeptCorruptFiles = 3;

    // config outlives the run; host may be nullptr (tools, tests): no name popup.
    static void Init(const GameConfig& config, PlayerHost* host);
    // PersistentDataPath()/"store", computed once; empty when the folder is unusable.
    static std::filesystem::path SavePath();
    // nullptr until LoadSave.
    static PlayerSave* Save();
    static void SetSave(std::unique_ptr<PlayerSave> save);
    static void LoadSave();
    // False when the file could not be written (the save in memory is kept).
    static bool UpdateSaveOnDisk();
    static bool IsLoaded();
    static bool IsFirstRace();
    static bool OwnsCar(const ConfigCarPreset& car);
    static void Reset();

  private:
    static std::unique_ptr<PlayerSave> ReadSaveFile(const std::filesystem::path& path);
    static std::unique_ptr<PlayerSave> NewSave();
    static void AskForUsername();
};

}  // namespace runmat
