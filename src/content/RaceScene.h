#pragma once
// The race scene: the belt with its bounds, surface, force trigger, boost
// triggers, front push volume and the end-of-belt trigger behind the drop
// end; its surroundings (sky, hall, belt legs); a spawn grid of
// CarSpawnColumns for both teams; the belt settings of team, bet and misc
// races; the misc object collections; the belt camera on its dolly track
// behind the far end, framing a target group, with its shake on big hits;
// the bursts at the drop edge. Registered as
// the template "Scenes/Race"; its root carries RaceSceneRefs, the wiring
// the game controller reads.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "race/belt/MiscObjectCollection.h"
#include "race/belt/RunmatSettings.h"

namespace eng {
class Camera;
class CameraShake;
class World;
}  // namespace eng

namespace runmat {
class CameraDollyUpdater;
class CameraTargetUpdater;
class CarSpawnColumn;
class FallBurst;
class Runmat;
class TriggerEvents;
}  // namespace runmat

namespace runmat::content {

inline constexpr int kBoundsLayer = 11;
inline constexpr const char* kRaceScenePath = "Scenes/Race";

// Belt geometry shared by the scene and the race harness.
struct BeltLayout {
    static constexpr float kWidth = 12.0f;
    static constexpr float kLength = 36.0f;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
};

class RaceSceneRefs : public eng::Component {
  public:
    Runmat* runmat = nullptr;
    TriggerEvents* endOfRunmatTrigger = nullptr;
    std::vector<CarSpawnColumn*> carSpawnColumns;
    std::shared_ptr<RunmatSettings> teamRaceSettings;
    std::shared_ptr<RunmatSettings> betRaceSettings;
    std::shared_ptr<RunmatSettings> miscRaceSettings;
    std::vector<MiscObjectCollection> miscObjectCollections;
    CameraTargetUpdater* cameraTargetUpdater = nullptr;
    CameraDollyUpdater* runmatCamDollyUpdater = nullptr;
    eng::Camera* camera = nullptr;
    // The race camera's shake on big hits; disable it for a still view.
    eng::CameraShake* cameraShake = nullptr;
    FallBurst* fallBursts = nullptr;
};

void RegisterRaceScene(eng::World& world);
// Instantiates "Scenes/Race" (registering it first if needed).
RaceSceneRefs* BuildRaceScene(eng::World& world);

}  // namespace runmat::content
