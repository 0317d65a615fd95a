/*
 * One static StoreState holds the save in memory, its path and the bytes last known to be on disk.
 * Init supplies the configuration and host and has to come before LoadSave, which reads the file
 * or builds a new save from the configuration and asks for a team name. Callers then change the
 * object that Save returns and call UpdateSaveOnDisk, which serializes it and replaces the file
 * only when the bytes differ.
 */
#include "player/PlayerSaveStore.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "player/PlayerHost.h"
#include "player/SaveFile.h"
#include "player/UsernamePrompt.h"
#include "uikit/dialogs/UIPopup.h"

namespace runmat {
namespace fs = std::filesystem;
namespace {

struct StoreState {
    const GameConfig* config = nullptr;
    PlayerHost* host = nullptr;
    std::unique_ptr<PlayerSave> save;
    // Unset until SavePath first runs; an empty path afterwards means the folder was unusable, and
    // the lookup is not tried again before Reset.
    std::optional<fs::path> savePath;
    // Failure kinds already reported; a repeated failure stays quiet.
    std::set<std::string> reportedFailures;
    // An unreadable save could not be moved aside: it must not be overwritten.
    bool keepOffDisk = false;
    // The bytes the save file holds, as last read or written here: writing them again would
    // only wait on the disk (an unchanged save is written at every pause and quit).
    std::optional<Bytes> onDisk;
};

StoreState& State() {
    static StoreState state;
    return state;
}

bool ReportOnce(const std::string& kind) {
    return State().reportedFailures.insert(kind).second;
}

}  // namespace

void PlayerSaveStore::Init(const GameConfig& config, PlayerHost* host) {
    State().config = &config;
    State().host = host;
}

fs::path PlayerSaveStore::SavePath() {
    auto& state = State();
    if (state.savePath) return *state.savePath;
    try {
        state.savePath = eng::Paths::PersistentDataPath() / FileName;
    } catch (const std::exception& e) {
        eng::Log::Error(
            std::string("The save folder is unusable, progress is kept in memory only: ") +
            e.what());
        state.savePath = fs::path();
    }
    return *state.savePath;
}

PlayerSave* PlayerSaveStore::Save() {
    return State().save.get();
}

void PlayerSaveStore::SetSave(std::unique_ptr<PlayerSave> save) {
    State().save = std::move(save);
}

bool PlayerSaveStore::IsLoaded() {
    return State().save != nullptr;
}

bool PlayerSaveStore::IsFirstRace() {
    const PlayerSave* save = Save();
    return save == nullptr || save->roundNumber <= 0;
}

bool PlayerSaveStore::OwnsCar(const ConfigCarPreset& car) {
    const PlayerSave* save = Save();
    if (save == nullptr || !car.id) return false;
    return std::find(save->ownedCars.begin(), save->ownedCars.end(), *car.id) !=
           save->ownedCars.end();
}

void PlayerSaveStore::LoadSave() {
    auto& state = State();
    const fs::path path = SavePath();
    if (!path.empty()) {
        if (auto loaded = ReadSaveFile(path)) {
            state.save = std::move(loaded);
            return;
        }
    }
    // The new save has to be in place before the prompt opens, because the prompt's handler writes
    // the name into whatever Save returns. LoadSave itself writes nothing; the file appears with
    // the first successful UpdateSaveOnDisk.
    state.save = NewSave();
    AskForUsername();
    if (state.config && state.config->root && state.config->root->defaultTrack)
        state.save->ownedTracks.push_back(*state.config->root->defaultTrack);
}

// nullptr for a first run: no file, or one that cannot be used (then moved aside).
std::unique_ptr<PlayerSave> PlayerSaveStore::ReadSaveFile(const fs::path& path) {
    std::error_code missing;
    // symlink_status does not follow links, so a dangling link counts as present and takes the
    // unreadable-file path below. A status error other than a missing file also goes on to the
    // read attempt.
    if (fs::symlink_status(path, missing).type() == fs::file_type::not_found) return nullptr;
    try {
        auto save = std::make_unique<PlayerSave>();
        const std::vector<std::uint8_t> bytes = SaveFile::ReadAll(path);
        MessageReader::MergeFrom(*save, std::span<const std::uint8_t>(bytes));
        // Remembered only once parsing has succeeded, so the bytes of an unreadable file do not
        // pass for the current save.
        State().onDisk = bytes;
        return save;
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
    try {
        const fs::path moved =
            SaveFile::MoveAside(path, eng::Clock::UtcNowSeconds(), KeptCorruptFiles);
        eng::Log::Error("The save " + path.string() + " could not be read; it was moved to " +
                        moved.string() + " and a new save begins");
    } catch (const std::exception& e) {
        // From here UpdateSaveOnDisk refuses to write until Reset, since a replacement would
        // destroy the unreadable file still lying at this path.
        State().keepOffDisk = true;
        eng::Log::Error("The save " + path.string() +
                        " could not be read nor moved aside; it is left untouched and progress "
                        "is kept in memory only: " +
                        e.what());
    }
    return nullptr;
}

std::unique_ptr<PlayerSave> PlayerSaveStore::NewSave() {
    auto save = std::make_unique<PlayerSave>();
    const GameConfig* config = State().config;
    if (config && config->root) {
        for (const std::string& id : config->root->initialCars) {
            const ConfigCarPreset* preset = config->carPresets.Find(id);
            // A bad id is logged and skipped, so the new save starts with the remaining cars. Each
            // good one is both owned and in the team, in configuration order.
            if (preset == nullptr || !preset->id) {
                eng::Log::Error("Configuration error: the initial car \"" + id +
                                "\" names no car preset");
                continue;
            }
            save->ownedCars.push_back(*preset->id);
            save->teamCars.push_back(*preset->id);
        }
    }
    save->username = "Player";
    save->money = 100;
    save->saveVersion = SaveVersion;
    save->musicOn = true;
    save->soundOn = true;
    return save;
}

void PlayerSaveStore::AskForUsername() {
    PlayerHost* host = State().host;
    if (host == nullptr) return;
    UIPopup* popup = nullptr;
    try {
        popup = host->DialogRoot().ShowPopupImmediate<UIPopup>(UsernamePrompt::Path, false);
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("No team-name popup, the team stays \"Player\": ") +
                          e.what());
        return;
    }
    // A null popup and a popup of another type both give nullptr here, so one check covers them.
    auto* prompt = dynamic_cast<UsernamePrompt*>(popup);
    if (prompt == nullptr) {
        eng::Log::Warning(std::string("The popup at ") + UsernamePrompt::Path +
                          " asks no team name; the team stays \"Player\"");
        return;
    }
    prompt->Init();
    // The handler looks the save up again when the name arrives, because LoadSave, SetSave or
    // Reset may have replaced or dropped the one that was current when the popup opened.
    prompt->NameChosen.Add([](const std::string& name) {
        PlayerSave* save = Save();
        if (save == nullptr || name.empty()) return;
        save->username = name;
        UpdateSaveOnDisk();
    });
}

bool PlayerSaveStore::UpdateSaveOnDisk() {
    auto& state = State();
    if (state.save == nullptr) return false;
    const fs::path path = SavePath();
    // Both cases were reported once when they arose.
    if (path.empty() || state.keepOffDisk) return false;
    const Bytes bytes = MessageWriter::ToBytes(*state.save);
    // An unset onDisk equals no byte string, so a save that was neither read nor written before
    // goes to the file. Equal bytes count as success without touching the disk.
    if (state.onDisk == bytes) return true;
    auto failure =
        SaveFile::Replace(path, std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    if (!failure) {
        // Updated only after a successful replacement, so after a failed write the next call tries
        // again even if the save has not changed since.
        state.onDisk = bytes;
        return true;
    }
    if (ReportOnce(failure->kind))
        eng::Log::Error(
            "The save could not be written (progress is kept in memory and written "
            "at the next change): " +
            failure->message);
    return false;
}

void PlayerSaveStore::Reset() {
    State() = StoreState{};
}

}  // namespace runmat
