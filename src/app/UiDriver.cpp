/*
 * Turns a button's name into a click at the centre of its rectangle, and injects nothing when the
 * button is refused. A click by name looks the button up and passes it to the overload taking a
 * reference, which asks WhyNotClickable first. Pressed buttons and those noted by
 * NoteVisibleButtons are remembered under KeyOf's keys, and NeverClicked is the difference of the
 * two sets.
 */
#include "app/UiDriver.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/controller/GameStateBehaviour.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/dialogs/UIDialog.h"

namespace runmat {

CustomButton* UiDriver::Find(std::string_view name) const {
    eng::SceneObject* o = eng::EventSystem::Get(world_).FindUIObject(name);
    return o ? o->GetComponent<CustomButton>() : nullptr;
}

std::optional<std::string> UiDriver::WhyNotClickable(const CustomButton& button) const {
    const eng::SceneObject& o = button.gameObject();
    if (!o.activeInHierarchy() || !button.isActiveAndEnabled()) return "it is hidden";
    if (!button.IsInteractable()) return "it is disabled";
    const auto centre = eng::EventSystem::ScreenCenter(o);
    if (!centre) return "it has no rectangle";
    // Valid pixels run from 0 to width - 1: on a screen 1080 wide, x = 1079 passes and 1080 is
    // refused.
    if (centre->x < 0 || centre->y < 0 || centre->x >= eng::Screen::width() ||
        centre->y >= eng::Screen::height())
        return "it is off the screen";
    // A hit on a label or icon inside the button counts as the button, hence the walk up the
    // parents; a hit elsewhere means a cover.
    for (const eng::SceneObject* hit = eng::EventSystem::Get(world_).Raycast(*centre); hit;
         hit = hit->Parent())
        if (hit == &o) return std::nullopt;
    return "something covers it";
}

bool UiDriver::CanClick(std::string_view name) const {
    const CustomButton* button = Find(name);
    return button && !WhyNotClickable(*button);
}

std::string UiDriver::Click(std::string_view name) {
    CustomButton* button = Find(name);
    if (!button) return "there is no button " + std::string(name) + " on screen";
    return Click(*button);
}

std::string UiDriver::Click(CustomButton& button) {
    const std::string key = KeyOf(button.gameObject());
    if (auto why = WhyNotClickable(button)) return key + " cannot be pressed: " + *why;
    // The key enters both sets, so clicked_ stays a subset of seen_ even if NoteVisibleButtons
    // never ran.
    seen_.insert(key);
    clicked_.insert(key);
    eng::EventSystem::Get(world_).Click(*eng::EventSystem::ScreenCenter(button.gameObject()));
    return {};
}

void UiDriver::NoteVisibleButtons() {
    for (CustomButton* button : world_.FindObjectsOfType<CustomButton>())
        if (!WhyNotClickable(*button)) seen_.insert(KeyOf(button->gameObject()));
}

std::set<std::string> UiDriver::NeverClicked() const {
    std::set<std::string> out;
    for (const std::string& key : seen_)
        if (!clicked_.count(key)) out.insert(key);
    return out;
}

// The nearest panel or dialog above the button names it; same-named buttons under one owner share
// a key.
std::string UiDriver::KeyOf(const eng::SceneObject& button) {
    for (const eng::SceneObject* o = button.Parent(); o; o = o->Parent())
        if (o->GetComponent<GameStateBehaviour>() || o->GetComponent<UIDialog>())
            return o->name() + "/" + button.name();
    return button.name();
}

}  // namespace runmat
