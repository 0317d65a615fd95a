#include "screens/race/RunmatObjectNameDisplay.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "game/rounds/CarRound.h"
#include "game/rounds/MiscObjectRound.h"
#include "race/objects/Car.h"
#include "race/objects/RoundRunmatObject.h"
#include "screens/prerace/CardGrid.h"
#include "screens/race/NameDisplay.h"

namespace runmat {

void RunmatObjectNameDisplay::OnEnable() {
    // The scene's main camera, or else the first camera that draws.
    mainCam_ = eng::Camera::FindMain(world());
    if (!mainCam_)
        for (eng::Camera* camera : world().FindObjectsOfType<eng::Camera>())
            if (camera->enabled()) {
                mainCam_ = camera;
                break;
            }
    namedObjects.clear();
    const Game* game = Game::instance;
    if (game && game->currentRound) namedObjects = game->currentRound->GetAllActiveObjects();
    const std::size_t n = std::max(namedObjects.size(), displays.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i == displays.size()) {
            if (!area) break;
            eng::SceneObject* made = world().Instantiate(nameDisplayTemplate, area);
            NameDisplay* label = made ? made->GetComponent<NameDisplay>() : nullptr;
            if (!label) break;
            displays.push_back(label);
        }
        displays[i]->gameObject().SetActive(i < namedObjects.size());
        if (i < namedObjects.size() && namedObjects[i]) Label(i, *namedObjects[i]);
    }
}

void RunmatObjectNameDisplay::Label(std::size_t index, RunmatObject& object) {
    const BaseRound* round = Game::instance->currentRound.get();
    bool mine = false;
    std::string other = object.gameObject().name();
    if (dynamic_cast<const CarRound*>(round)) {
        const auto* car = dynamic_cast<const Car*>(&object);
        mine = car && car->team == Team::Player;
        other = CardGrid::OtherTeamName();
    } else if (const auto* bet = dynamic_cast<const CarBetRound*>(round)) {
        mine =
            std::find(bet->userCars.begin(), bet->userCars.end(), &object) != bet->userCars.end();
    } else if (const auto* misc = dynamic_cast<const MiscObjectRound*>(round)) {
        mine = misc->userObject && &object == static_cast<const RunmatObject*>(misc->userObject);
    }
    NameDisplay& label = *displays[index];
    label.Init(mine ? MeText : other);
    label.SetColour(mine ? userColour : otherColour);
    label.SetStar(mine);
}

void RunmatObjectNameDisplay::LateUpdate() {
    const std::size_t n = std::min(namedObjects.size(), displays.size());
    for (std::size_t i = 0; i < n; ++i) {
        NameDisplay& label = *displays[i];
        RunmatObject* object = namedObjects[i];
        // Fallen objects are put away inactive; their labels go with them.
        const bool shown =
            object && object->gameObject().activeInHierarchy() && object->showNameInUI && mainCam_;
        if (!shown) {
            label.SetOpacity(0.0f);
            continue;
        }
        const eng::Vec3 above =
            object->transform().position() + eng::Vec3(0.0f, heightOffset, 0.0f);
        const eng::Vec3 screen = mainCam_->WorldToScreenPoint(above);
        if (screen.z <= 0.0f) {
            label.SetOpacity(0.0f);
            continue;
        }
        label.SetOpacity(1.0f);
        label.transform().SetPosition(eng::Vec3(screen.x, screen.y, 0.0f));
    }
}

}  // namespace runmat
