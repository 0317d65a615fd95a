#pragma once
// The player's cars, team, tracks, level and daily coins, and cars made on
// the belt from the configured presets. Init (at start-up, after the save is
// loaded) indexes the configuration and the save and loads every car
// template and track texture once. Static state, main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/config/ConfigEnums.h"
#include "messages/config/GameConfig.h"
#include "race/objects/Car.h"

namespace eng {
class World;
}

namespace runmat {

class PlayerHost;

class PlayerService {
  public:
    // The team in team order; the car shop edits it in place.
    using TeamCars = std::vector<const ConfigCarPreset*>;
    static constexpr int XpPerLevel = 1000;

    // Presets are config.carPresets in configuration order (pointers into config, which
    // outlives the run); templates come from "Cars/"+templatePath, textures from "Tracks/"+path.
    static void Init(eng::World& world, const GameConfig& config, PlayerHost* host);

    static const std::vector<const ConfigCarPreset*>& GetAllPlayerOwnedCars();
    static bool PlayerHasCar(const ConfigCarPreset& car);
    static bool PurchaseCar(const ConfigCarPreset& car);
    static void PurchaseVideoAdCar(const ConfigCarPreset& car);
    static TeamCars& GetTeamCarsList();
    static void UpdateTeamCarsList(const TeamCars& team);

    static void ResetRandomCarSelection();
    // nullptr when no preset of that rarity is left in the pool.
    static Car* GetRandomCar(const eng::Transform& position, Rarity rarity);
    // nullptr (and an error) when the pool is empty.
    static Car* GetRandomCar(const eng::Transform& position);
    static Car* SpawnCar(const ConfigCarPreset& carPreset, const eng::Transform& position);
    static const eng::Template* GetCarPresetTemplate(const ConfigCarPreset& preset);

    static int GetPlayerLevel();
    static std::string GetPlayersTrackName();
    // nullptr (and an error) for a name without a texture.
    static std::shared_ptr<eng::Texture> GetTrack(const std::string& name);
    // nullptr for an unknown id.
    static const ConfigCarPreset* FindCarPreset(const std::string& id);
    static void TryGiveDailyCoins();
    static void Reset();

  private:
    static Car* TakeFromPool(std::size_t index, const eng::Transform& position);
    static void AddOwnedCar(const ConfigCarPreset& car);
};

}  // namespace runmat
