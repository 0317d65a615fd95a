/*
 * Translates platform input into calls on the world's EventSystem. Pointers, keys and text are
 * passed on as they arrive, while UpdateTextInput works the other way and reads the UI's selection
 * to switch the platform's text input. The passing methods obtain the system with Get;
 * UpdateTextInput only looks it up and copes with there being none.
 */
#include "engine/platform/UiInput.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace eng {

namespace {

// Returns false and leaves out untouched for keys without a UI counterpart here, such as letters,
// Space and the up and down arrows, and OnKey then drops them. Typed characters reach the UI
// through OnText instead.
bool ToUiKey(KeyCode key, UIKey& out) {
    switch (key) {
        case KeyCode::Backspace:
            out = UIKey::Backspace;
            return true;
        case KeyCode::Delete:
            out = UIKey::Delete;
            return true;
        case KeyCode::LeftArrow:
            out = UIKey::Left;
            return true;
        case KeyCode::RightArrow:
            out = UIKey::Right;
            return true;
        case KeyCode::Home:
            out = UIKey::Home;
            return true;
        case KeyCode::End:
            out = UIKey::End;
            return true;
        case KeyCode::Return:
            out = UIKey::Return;
            return true;
        case KeyCode::Escape:
            out = UIKey::Escape;
            return true;
        case KeyCode::Tab:
            out = UIKey::Tab;
            return true;
        default:
            return false;
    }
}

}  // namespace

// The id mask keeps the low 31 bits, so finger 7 stays 7 and 2147483648 becomes 0, never the
// mouse's -1. The mapping is fixed, so a finger's press, moves and release carry the same id.
void UiInput::OnPointer(const PointerEvent& event) {
    EventSystem& events = EventSystem::Get(world_);
    // Finger ids are 64-bit; the UI keys pointers by int. Keep the mouse at -1
    // and fold fingers into the non-negative range.
    const int id = event.pointerId < 0 ? -1 : static_cast<int>(event.pointerId & 0x7FFFFFFF);
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            events.PointerDown(event.position, id);
            break;
        case PointerEvent::Kind::Move:
            events.PointerMove(event.position, id);
            break;
        case PointerEvent::Kind::Up:
            events.PointerUp(event.position, id);
            break;
    }
}

void UiInput::OnKey(KeyCode key, bool down) {
    UIKey uiKey{};
    if (!ToUiKey(key, uiKey)) return;
    EventSystem& events = EventSystem::Get(world_);
    if (down) {
        events.KeyDown(uiKey);
    } else {
        events.KeyUp(uiKey);
    }
}

void UiInput::OnText(const std::string& utf8) {
    EventSystem::Get(world_).TextInput(utf8);
}

void UiInput::UpdateTextInput() {
    auto* events = world_.GetSystem<EventSystem>();
    SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    // No event system, no selection or a selected object without an InputField all leave field
    // null, which turns text input off.
    Input::SetTextInputActive(field && field->isFocused());
}

}  // namespace eng
