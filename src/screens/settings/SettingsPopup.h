#pragma once
// The options popup of the main menu: the sound and music switches. Each
// change takes effect at once (the effects mixer, the music player) and is
// written to the save. Only its own close button closes it.

#include <string>

#include "uikit/dialogs/UIPopup.h"

namespace runmat {

class CustomButton;
class UIOption;

class SettingsPopup : public UIPopup {
  public:
    static constexpr const char* Path = "Popups/SettingsPopup";

    // Scene-editor fields.
    UIOption* soundOption = nullptr;
    UIOption* musicOption = nullptr;
    CustomButton* closeButton = nullptr;

    // Call once after the popup is shown.
    void Init();

    float width() override { return 0.75f; }
    float height() override { return 0.4f; }
    std::string GetTitleText() override { return "Options"; }
    std::string GetPopupID() override { return "SettingsPopup"; }
    bool HasCloseButton() override { return false; }
    bool CloseOnClickBehindPopup() override { return false; }

  private:
    static void SetSound(bool on);
    static void SetMusic(bool on);
};

}  // namespace runmat
