#pragma once
// A card for one car preset: the preview is the preset's own car, on a
// background of the car's rarity (grey for a team card), with the price or
// "Owned", the unlock level's lock badge and the team marker when it is a
// shop card (carOnly off). A car above the player's level is drawn as a
// black, colourless silhouette.

#include <memory>
#include <vector>

#include "screens/prerace/DisplayElement.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace runmat {

class Car;
class GraphicChanger;
struct ConfigCarPreset;

class CarDisplayElement : public DisplayElement {
  public:
    // Scene-editor fields.
    eng::Text* costText = nullptr;
    eng::Text* levelUnlockText = nullptr;
    eng::RectTransform* costArea = nullptr;
    GraphicChanger* costChanger = nullptr;
    eng::Image* bgImage = nullptr;
    eng::SceneObject* inTeamIndicator = nullptr;
    eng::SceneObject* ownedIndicator = nullptr;
    bool useRarityBg = true;
    // The car's preview scale on the card (the car templates are authored
    // in belt units).
    float previewScale = 1.0f;

    bool IsTeamElement() const { return inTeam_; }
    bool isOwned() const { return owned_; }
    const ConfigCarPreset* car() const { return car_; }
    bool carOnly() const { return carOnly_; }
    bool levelMet() const { return levelMet_; }
    Car* spawnedCar() const { return spawnedCar_.get(); }

    void Init(const ConfigCarPreset& car, bool owned, bool carOnly, bool inTeam);
    void SetRarityBG(bool inTeam);
    void SetupObject(std::optional<eng::Vec3> maxBound = std::nullopt,
                     std::optional<eng::Vec3> minBound = std::nullopt) override;
    void SetSelected(bool active) override;

  private:
    eng::SceneObject* LockBadge() const;

    const ConfigCarPreset* car_ = nullptr;
    bool owned_ = false;
    bool carOnly_ = false;
    bool inTeam_ = false;
    bool levelMet_ = true;
    eng::Ref<Car> spawnedCar_;
};

}  // namespace runmat
