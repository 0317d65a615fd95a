/*
 * Keeps a name label over each object of the current round and hides those that would cover a more
 * important one. OnEnable collects the objects and prepares the labels; each LateUpdate then
 * places them, decides which stay and moves their opacity towards that target. namedObjects,
 * displays, mine_, target_ and opacity_ share one index. placed_ is rebuilt and sorted every
 * frame, so its entries carry that index with them.
 */
#include "screens/race/RunmatObjectNameDisplay.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
    // Covers the longer list: with 3 objects and 5 labels from an earlier race, labels 3 and 4 are
    // visited too and switched off.
    const std::size_t n = std::max(namedObjects.size(), displays.size());
    mine_.assign(n, false);
    target_.assign(n, 0.0f);
    opacity_.assign(n, 0.0f);
    placed_.clear();
    placed_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Grows the list by one label when needed. Each pass either adds the missing label or
        // leaves the loop, so displays[i] below is always in range.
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
    // The round exists here, since OnEnable calls this only for objects it has just taken from it.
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
    mine_[index] = mine;
    NameDisplay& label = *displays[index];
    // Matches the opacity_ of 0 set in OnEnable, so a reused label fades in instead of flashing up
    // at its old place.
    label.SetOpacity(0.0f);
    label.Init(mine ? MeText : other);
    label.SetColour(mine ? userColour : otherColour);
    label.SetStar(mine);
}

void RunmatObjectNameDisplay::LateUpdate() {
    // Fewer labels than objects can exist when one could not be made, so only the range common to
    // the lists is used.
    const std::size_t n = std::min({namedObjects.size(), displays.size(), opacity_.size()});
    placed_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        // Every label starts the frame as unwanted; only Declutter raises a target to 1, and it
        // sees placed labels only.
        target_[i] = 0.0f;
        Placement placement;
        if (!Place(i, placement)) {
            // Hidden or put away: gone at once, not faded.
            opacity_[i] = 0.0f;
            continue;
        }
        placed_.push_back(placement);
    }
    Declutter();
    Fade(world().time().unscaledDeltaTime);
}

bool RunmatObjectNameDisplay::Place(std::size_t index, Placement& placement) {
    RunmatObject* object = namedObjects[index];
    // Fallen objects are put away inactive; their labels go with them.
    if (!object || !object->gameObject().activeInHierarchy() || !object->showNameInUI || !mainCam_)
        return false;
    const eng::Vec3 above = object->transform().position() + eng::Vec3(0.0f, heightOffset, 0.0f);
    const eng::Vec3 screen = mainCam_->WorldToScreenPoint(above);
    // At or behind the camera the projected x and y do not mark a visible spot, so the label is
    // dropped.
    if (screen.z <= 0.0f) return false;
    NameDisplay& label = *displays[index];
    // Moved even if Declutter then finds it covered, so that it fades out over its object.
    label.transform().SetPosition(eng::Vec3(screen.x, screen.y, 0.0f));
    placement.index = index;
    placement.mine = mine_[index];
    placement.depth = screen.z;
    // The name plate decides; pointers and stars may touch.
    const eng::Transform* plate = label.nameText ? label.nameText->transform().parent() : nullptr;
    if (const auto* rect = dynamic_cast<const eng::RectTransform*>(plate)) {
        // Read after the label has moved, so the rectangle is this frame's; corners 0 and 2 are
        // diagonal opposites.
        const auto corners = rect->GetWorldCorners();
        placement.rect =
            eng::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    }
    return true;
}

void RunmatObjectNameDisplay::Declutter() {
    // Puts the labels with priority first, so each one needs checking only against those before
    // it.
    std::sort(placed_.begin(), placed_.end(), [](const Placement& a, const Placement& b) {
        if (a.mine != b.mine) return a.mine;
        return a.depth < b.depth;
    });
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        bool covered = false;
        // Only a label that stays can cover another. If A covers B, and B overlaps C but A does
        // not, B's target is already 0 and C stays.
        for (std::size_t k = 0; k < i && !covered; ++k)
            covered = target_[placed_[k].index] > 0.0f && placed_[k].rect.Overlaps(placed_[i].rect);
        target_[placed_[i].index] = covered ? 0.0f : 1.0f;
    }
}

void RunmatObjectNameDisplay::Fade(float dt) {
    // At a fadeSpeed of 8 a full fade takes 1 / 8 = 0.125 s; the min and max below stop a long
    // frame from overshooting the target.
    const float step = fadeSpeed * dt;
    for (std::size_t i = 0; i < opacity_.size() && i < displays.size(); ++i) {
        float& opacity = opacity_[i];
        if (opacity < target_[i])
            opacity = std::min(target_[i], opacity + step);
        else
            opacity = std::max(target_[i], opacity - step);
        displays[i]->SetOpacity(opacity);
    }
}

}  // namespace runmat
