/*
 * Opens one dialog per side button. The ones that cover the menu go through HideMenuUntilClosed,
 * which hides menuRoot and hooks the dialog's Closed event to bring it back. The settings popup
 * skips that step, so the menu stays visible behind it.
 */
#include "screens/settings/MenuSideBar.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "game/controller/Game.h"
#include "screens/settings/ChatDialog.h"
#include "screens/settings/SettingsPopup.h"
#include "screens/shop/CarShop.h"
#include "screens/shop/TrackShop.h"
#include "screens/tournament/TournamentDialog.h"

namespace runmat {

void MenuSideBar::HideMenuUntilClosed(UIDialog& dialog) {
    if (!menuRoot) return;
    eng::Ref<eng::SceneObject> menu(menuRoot);
    menu->SetActive(false);
    // The listener holds the menu by Ref and does not capture the side bar. The game state is read
    // at closing time, so a dialog closing after the game has left the menu does not bring the
    // menu back.
    dialog.Closed.Add([menu](const std::string&) {
        if (menu && Game::instance && Game::instance->GetGameState() == GameState::Menu)
            menu->SetActive(true);
    });
}

void MenuSideBar::OpenCarShop() {
    if (CarShop* shop = CarShop::Open(false)) HideMenuUntilClosed(*shop);
}

void MenuSideBar::OpenTournament() {
    Game::instance->ShowDialog<TournamentDialog>(TournamentDialog::Path,
                                                 [this](TournamentDialog* dialog) {
                                                     // Without a dialog there would be no Closed event to
                                                     // restore the menu, so it must not be hidden.
                                                     if (!dialog) return;
                                                     dialog->Init();
                                                     HideMenuUntilClosed(*dialog);
                                                 });
}

void MenuSideBar::OpenTrackShop() {
    Game::instance->ShowDialog<TrackShop>(TrackShop::Path, [this](TrackShop* shop) {
        if (!shop) return;
        shop->Init();
        HideMenuUntilClosed(*shop);
    });
}

void MenuSideBar::OpenSettings() {
    if (auto* popup = Game::instance->ShowPopupImmediate<SettingsPopup>(SettingsPopup::Path, false))
        popup->Init();
}

void MenuSideBar::OpenChat() {
    Game::instance->ShowDialog<ChatDialog>(ChatDialog::Path, [this](ChatDialog* chat) {
        if (chat) HideMenuUntilClosed(*chat);
    });
}

}  // namespace runmat
