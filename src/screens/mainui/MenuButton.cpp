/*
 * Wires the button to cancel the round first and only then switch to the Menu state.
 */
#include "screens/mainui/MenuButton.h"

#include "game/controller/Game.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void MenuButton::Start() {
    if (!menuButton) return;
    menuButton->onClick.AddListener([] {
        Game::instance->CancelRound();
        Game::instance->SetGameState(GameState::Menu);
    });
}

}  // namespace runmat
