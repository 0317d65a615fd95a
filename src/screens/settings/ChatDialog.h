#pragma once
// The dialog around the simulated chat, opened from the main menu; the chat
// posts while the dialog is open.

#include <string>

#include "uikit/dialogs/UIDialog.h"

namespace runmat {

class CustomButton;
class FakeChatUI;

class ChatDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/ChatDialog";
    static constexpr const char* Id = "ChatDialog";

    // Scene-editor fields.
    FakeChatUI* chat = nullptr;
    CustomButton* closeButton = nullptr;

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }
    void Start() override;
};

}  // namespace runmat
