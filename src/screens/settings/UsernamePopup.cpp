/*
 * Proposes a name, lets the player edit it and hands an accepted one out through NameChosen. While
 * typing, OnEdited only clears the old message and tests for an empty field; the full check in
 * Problem waits for Confirm.
 */
#include "screens/settings/UsernamePopup.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void UsernamePopup::Init() {
    // CanBeClosed answers with this flag, so the popup counts as closable only after a name was
    // accepted.
    confirmed_ = false;
    if (nameField) {
        nameField->SetCharacterLimit(maxNameLength);
        nameField->SetText(fmt::format("player-{}", eng::Random::Range(1000, 9999)));
    }
    if (messageText) messageText->SetText("");
    if (okButton) okButton->SetInteractable(nameField != nullptr);
}

void UsernamePopup::Start() {
    if (nameField)
        nameField->onValueChanged.AddListener(this,
                                              [this](const std::string& name) { OnEdited(name); });
}

void UsernamePopup::OnEdited(const std::string& name) {
    if (messageText) messageText->SetText("");
    if (okButton) okButton->SetInteractable(!name.empty());
}

std::string UsernamePopup::Problem(const std::string& name) {
    // The search also finds nothing in an empty string, so empty and blank names are refused
    // alike.
    if (name.find_first_not_of(" \t") == std::string::npos) return "Please enter a name";
    if (name.size() > static_cast<std::size_t>(maxNameLength))
        return fmt::format("Use at most {} characters", maxNameLength);
    // As a signed char, a byte from 0x80 up would be negative and fall under 0x20, which would
    // refuse accented UTF-8 letters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "Use letters, digits and spaces only";
    return "";
}

bool UsernamePopup::Confirm() {
    const std::string name = nameField ? nameField->text() : "";
    const std::string problem = Problem(name);
    if (!problem.empty()) {
        if (messageText) messageText->SetText(problem);
        return false;
    }
    // Set ahead of Close so that CanBeClosed is already true when closing begins.
    confirmed_ = true;
    NameChosen.Raise(name);
    Close();
    return true;
}

}  // namespace runmat
