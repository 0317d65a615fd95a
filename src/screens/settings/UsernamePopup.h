#pragma once
// Asks for the player's team name on the first start. It proposes
// "player-N" and closes only on a name it accepts: not empty, within the
// field's length, no control characters. Confirming is disabled while the
// field is empty; there is no other way out.

#include <string>

#include "player/UsernamePrompt.h"
#include "uikit/dialogs/UIPopup.h"

namespace eng {
class InputField;
class Text;
}  // namespace eng

namespace runmat {

class CustomButton;

class UsernamePopup : public UIPopup, public UsernamePrompt {
  public:
    static constexpr const char* Path = "Popups/UsernamePopup";
    static constexpr int maxNameLength = 20;

    eng::InputField* nameField = nullptr;
    eng::Text* messageText = nullptr;
    CustomButton* okButton = nullptr;

    void Init() override;
    void Start() override;
    // Closes with the field's name when it is acceptable; else says why.
    bool Confirm();
    // Why a name is refused; empty when it is fine.
    static std::string Problem(const std::string& name);

    std::string GetPopupID() override { return "UsernamePopup"; }
    std::string GetTitleText() override { return "TEAM NAME"; }
    bool CanBeClosed() override { return confirmed_; }
    bool HasCloseButton() override { return false; }
    bool CloseOnClickBehindPopup() override { return false; }
    float width() override { return 0.75f; }
    float height() override { return 0.35f; }

  private:
    void OnEdited(const std::string& name);

    bool confirmed_ = false;
};

}  // namespace runmat
