#pragma once
// Hands the platform's input to the UI: pointer presses, moves and releases
// (mouse as pointer -1, touches by finger) to the World's EventSystem, keys
// and typed text to the focused field, and shows or hides the text keyboard
// while an input field has focus. Owned by the App, called by its EventPump.

#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/PointerEvent.h"

namespace eng {

class World;

class UiInput {
  public:
    explicit UiInput(World& world) : world_(world) {}

    void OnPointer(const PointerEvent& event);
    void OnKey(KeyCode key, bool down);
    void OnText(const std::string& utf8);
    // Starts or stops text input to match the focused field (each frame).
    void UpdateTextInput();

  private:
    World& world_;
};

}  // namespace eng
