/*
 * Init turns the configuration into tables of preset pointers, tracks and templates, all kept in
 * one static ServiceState. Purchases, team changes and daily coins alter the PlayerSave and have
 * it written at once, while the owned-car and team lists here are kept in step with it. Random
 * cars are drawn without replacement from a pool that ResetRandomCarSelection refills. A drawn
 * preset goes through SpawnCar, which builds a scene object from the cached template and gives its
 * Car the preset.
 */
#include "player/PlayerService.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "player/PlayerHost.h"
#include "player/PlayerSaveStore.h"

namespace runmat {
namespace {

struct ServiceState {
    eng::World* world = nullptr;
    const GameConfig* config = nullptr;
    PlayerHost* host = nullptr;
    std::vector<const ConfigCarPreset*> carPresets;
    std::vector<const ConfigCarPreset*> playerOwnedCars;
    // Unset until GetTeamCarsList builds it from the save or UpdateTeamCarsList sets it.
    std::optional<PlayerService::TeamCars> playerTeamCarsCache;
    std::vector<const ConfigCarPreset*> randomCarSelection;
    // Track textures are drawn on first use: a skin costs milliseconds to
    // paint and the belt shows one of them.
    struct Track {
        std::string path;
        std::shared_ptr<eng::Texture> texture;
        // Set after the first load attempt even when it gave no texture, so GetTrack does not
        // repeat a failed load.
        bool loaded = false;
    };
    std::map<std::string, Track, std::less<>> tracks;
    std::map<std::string, const eng::Template*, std::less<>> carTemplateCache;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

void LoadTracks(eng::World& world, const RootConfig& root) {
    for (const ConfigTrack& track : root.tracks) {
        const std::string name = track.name.value_or("");
        // The first entry of a name wins. A track without a name is kept under the empty string.
        if (State().tracks.count(name)) {
            eng::Log::Error("Configuration error: the track \"" + name + "\" is listed twice");
            continue;
        }
        const std::string path = "Tracks/" + track.path.value_or("");
        const auto known = world.resources().PathsOf<eng::Texture>(path);
        // A missing texture is only logged; the track still gets its entry, and GetTrack will
        // attempt the load.
        if (std::find(known.begin(), known.end(), path) == known.end())
            eng::Log::Error("No track texture at " + path);
        State().tracks[name] = {path, nullptr, false};
    }
}

void LoadCarTemplates(eng::World& world) {
    for (const ConfigCarPreset* preset : State().carPresets) {
        const std::string path = "Cars/" + preset->templatePath.value_or("");
        const eng::Template* carTemplate = world.resources().LoadTemplate(path);
        // A missing template is stored as nullptr, which SpawnCar treats like an unknown preset.
        // The id needs no check because Init admits only presets that have one.
        if (!carTemplate)
            eng::Log::Error("No car template at " + path + " for the preset " + *preset->id);
        State().carTemplateCache[*preset->id] = carTemplate;
    }
}

// Draws over n candidates take [0, n - 1): the last one only comes up when it is alone.
int DrawIndex(std::size_t candidates) {
    // The count must not be zero, as the upper bound would become -1; both callers return first
    // when they have nothing to draw from.
    return eng::Random::Range(0, static_cast<int>(candidates) - 1);
}

}  // namespace

// Reset comes first so that no list, team or pool of an earlier run survives. carPresets has to be
// filled before ResetRandomCarSelection and LoadCarTemplates, which both read it. The save has to
// be loaded already, or OwnsCar answers false and the owned list stays empty.
void PlayerService::Init(eng::World& world, const GameConfig& config, PlayerHost* host) {
    Reset();
    auto& state = State();
    state.world = &world;
    state.config = &config;
    state.host = host;
    for (const auto& entry : config.carPresets) {
        if (!entry.value.id) continue;
        state.carPresets.push_back(&entry.value);
        if (PlayerSaveStore::OwnsCar(entry.value)) state.playerOwnedCars.push_back(&entry.value);
    }
    ResetRandomCarSelection();
    if (config.root) LoadTracks(world, *config.root);
    LoadCarTemplates(world);
}

const std::vector<const ConfigCarPreset*>& PlayerService::GetAllPlayerOwnedCars() {
    return State().playerOwnedCars;
}

bool PlayerService::PlayerHasCar(const ConfigCarPreset& car) {
    const auto& owned = State().playerOwnedCars;
    return std::any_of(owned.begin(), owned.end(), [&car](const ConfigCarPreset* p) {
        // The address match covers a preset without an id; the id match covers a copy of a
        // configured preset.
        return p == &car || (car.id && p->id == car.id);
    });
}

void PlayerService::AddOwnedCar(const ConfigCarPreset& car) {
    // Save is used unchecked because both callers have already made sure that it is not nullptr.
    PlayerSaveStore::Save()->ownedCars.push_back(car.id.value_or(""));
    PlayerSaveStore::UpdateSaveOnDisk();
    // The configured preset is preferred because the list keeps the pointer beyond this call. A
    // car that the configuration does not know is kept by its own address and has to live as long
    // as the list does.
    const ConfigCarPreset* configured = car.id ? FindCarPreset(*car.id) : nullptr;
    State().playerOwnedCars.push_back(configured ? configured : &car);
}

bool PlayerService::PurchaseCar(const ConfigCarPreset& car) {
    PlayerSave* save = PlayerSaveStore::Save();
    if (save == nullptr || save->money < car.cost || PlayerHasCar(car)) return false;
    // The price is taken before AddOwnedCar writes the save, so the payment and the car reach the
    // disk in one write.
    save->money -= car.cost;
    AddOwnedCar(car);
    return true;
}

void PlayerService::PurchaseVideoAdCar(const ConfigCarPreset& car) {
    if (PlayerSaveStore::Save() == nullptr || !car.buyWithVideoAd || PlayerHasCar(car)) return;
    AddOwnedCar(car);
}

PlayerService::TeamCars& PlayerService::GetTeamCarsList() {
    auto& state = State();
    if (state.playerTeamCarsCache) return *state.playerTeamCarsCache;
    // Created before the save is checked, so without a save an empty team stays cached until
    // UpdateTeamCarsList or Reset.
    state.playerTeamCarsCache.emplace();
    const PlayerSave* save = PlayerSaveStore::Save();
    if (save == nullptr) return *state.playerTeamCarsCache;
    for (const std::string& id : save->teamCars) {
        const ConfigCarPreset* preset = FindCarPreset(id);
        // An unknown id is left out of the list but remains in the save until UpdateTeamCarsList
        // rewrites the saved team.
        if (preset == nullptr) {
            eng::Log::Error("The saved team holds \"" + id + "\", which names no car preset");
            continue;
        }
        state.playerTeamCarsCache->push_back(preset);
    }
    return *state.playerTeamCarsCache;
}

void PlayerService::UpdateTeamCarsList(const TeamCars& team) {
    auto& state = State();
    // When the caller passes back the very list it edited in place, the cache already holds the
    // new team and nothing has to be copied.
    if (!state.playerTeamCarsCache || &team != &*state.playerTeamCarsCache)
        state.playerTeamCarsCache = team;
    PlayerSave* save = PlayerSaveStore::Save();
    if (save == nullptr) return;
    save->teamCars.clear();
    for (const ConfigCarPreset* preset : team)
        save->teamCars.push_back(preset->id.value_or(""));
    PlayerSaveStore::UpdateSaveOnDisk();
}

void PlayerService::ResetRandomCarSelection() {
    // This is a copy, so draws shrink the pool and leave carPresets whole.
    State().randomCarSelection = State().carPresets;
}

Car* PlayerService::GetRandomCar(const eng::Transform& position, Rarity rarity) {
    const auto& pool = State().randomCarSelection;
    // Holds positions in the pool, not presets, because TakeFromPool erases by position. If
    // entries 1 and 4 have the rarity, candidates is {1, 4}, and a draw of 0 takes pool entry 1.
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (pool[i]->rarity == rarity) candidates.push_back(i);
    }
    if (candidates.empty()) return nullptr;
    return TakeFromPool(candidates[static_cast<std::size_t>(DrawIndex(candidates.size()))],
                        position);
}

Car* PlayerService::GetRandomCar(const eng::Transform& position) {
    const auto& pool = State().randomCarSelection;
    if (pool.empty()) {
        eng::Log::Error("GetRandomCar: every car preset has been drawn since the last reset");
        return nullptr;
    }
    return TakeFromPool(static_cast<std::size_t>(DrawIndex(pool.size())), position);
}

Car* PlayerService::TakeFromPool(std::size_t index, const eng::Transform& position) {
    auto& pool = State().randomCarSelection;
    // Read before the erase, which shifts the later entries down. The preset leaves the pool even
    // if SpawnCar then returns nullptr.
    const ConfigCarPreset* preset = pool[index];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return SpawnCar(*preset, position);
}

Car* PlayerService::SpawnCar(const ConfigCarPreset& carPreset, const eng::Transform& position) {
    eng::World* world = State().world;
    const eng::Template* carTemplate = GetCarPresetTemplate(carPreset);
    if (world == nullptr || carTemplate == nullptr) {
        eng::Log::Error("SpawnCar: no car template for the preset " + carPreset.id.value_or(""));
        return nullptr;
    }
    eng::SceneObject* object = nullptr;
    {
        // The pose is set before the car wakes, so its body starts where it stands.
        eng::World::BuildScope scope(*world);
        object = world->Instantiate(carTemplate);
        if (object) object->transform().SetPose(position.position(), position.rotation());
    }
    Car* car = object ? object->GetComponent<Car>() : nullptr;
    if (car == nullptr) {
        eng::Log::Error("SpawnCar: the template " + carTemplate->path + " builds no Car");
        // Without this an object that is not a car would stay in the world with no one holding it.
        if (object) world->Destroy(object);
        return nullptr;
    }
    car->InitPresetData(carPreset);
    return car;
}

const eng::Template* PlayerService::GetCarPresetTemplate(const ConfigCarPreset& preset) {
    const auto& cache = State().carTemplateCache;
    auto it = cache.find(preset.id.value_or(""));
    return it == cache.end() ? nullptr : it->second;
}

int PlayerService::GetPlayerLevel() {
    const PlayerSave* save = PlayerSaveStore::Save();
    // The division drops the remainder: 2999 xp is level 2 and 3000 is level 3.
    return save ? static_cast<int>(save->xp / XpPerLevel) : 0;
}

std::string PlayerService::GetPlayersTrackName() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (save && save->track && !save->track->empty()) return *save->track;
    const GameConfig* config = State().config;
    return config && config->root ? config->root->defaultTrack.value_or("") : "";
}

std::shared_ptr<eng::Texture> PlayerService::GetTrack(const std::string& name) {
    auto& tracks = State().tracks;
    auto it = tracks.find(name);
    if (it == tracks.end()) {
        eng::Log::Error("GetTrack: no track is called \"" + name + "\"");
        return nullptr;
    }
    ServiceState::Track& track = it->second;
    // Without a world the track stays unloaded, so a call after Init can still load it.
    if (!track.loaded && State().world) {
        track.texture = State().world->resources().Load<eng::Texture>(track.path);
        track.loaded = true;
    }
    return track.texture;
}

const ConfigCarPreset* PlayerService::FindCarPreset(const std::string& id) {
    const GameConfig* config = State().config;
    return config ? config->carPresets.Find(id) : nullptr;
}

void PlayerService::TryGiveDailyCoins() {
    PlayerSave* save = PlayerSaveStore::Save();
    const GameConfig* config = State().config;
    if (save == nullptr || config == nullptr || !config->root) return;
    const RootConfig& root = *config->root;
    const std::int64_t now = eng::Clock::UtcNowSeconds();
    // The full delay has to be exceeded: with 24 hours, 86400 seconds after the last gift gives
    // nothing and 86401 pays. The cast makes the multiplication 64-bit, so a large delay does not
    // overflow an int.
    if (now - save->lastDailyCoinsTime <= static_cast<std::int64_t>(root.dailyCoinDelayH) * 3600)
        return;
    save->money += root.dailyCoinAmount;
    // Counting restarts from now, so a long absence earns one gift, not one for each delay missed.
    save->lastDailyCoinsTime = now;
    PlayerSaveStore::UpdateSaveOnDisk();
    if (State().host) State().host->UpdatePlayerMoney(root.dailyCoinAmount);
}

void PlayerService::Reset() {
    State() = ServiceState{};
}

}  // namespace runmat
