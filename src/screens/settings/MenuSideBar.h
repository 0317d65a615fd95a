#pragma once
// The main menu's side buttons: the car shop, the paint shop, the
// tournament, the options, the chat (and the free-coins button beside
// them). Each opens its dialog on the game's dialog root and initialises a
// freshly made one; the menu is hidden while a full-screen dialog covers it
// and shown again when that dialog closes, if the game is still in the menu.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace runmat {

class UIDialog;

class MenuSideBar : public eng::Behaviour {
  public:
    // Scene-editor field: what is hidden while a full-screen dialog is open.
    eng::SceneObject* menuRoot = nullptr;

    void OpenCarShop();
    void OpenTrackShop();
    void OpenTournament();
    void OpenSettings();
    void OpenChat();

  private:
    void HideMenuUntilClosed(UIDialog& dialog);
};

}  // namespace runmat
