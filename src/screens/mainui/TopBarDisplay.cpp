/*
 * Copies the saved coins, level and experience into the bar's widgets, skipping those that aren't
 * set. The save is read on each call, so a caller must change it first and update the bar
 * afterwards.
 */
#include "screens/mainui/TopBarDisplay.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "screens/mainui/AnimatedCurrencyDisplay.h"
#include "screens/mainui/CurrencyParticleCloud.h"

namespace runmat {

void TopBarDisplay::UpdateXp() {
    const PlayerSave* save = PlayerSaveStore::Save();
    const Game* game = Game::instance;
    if (!save || !game || !game->config.root) return;
    const std::int64_t perLevel = game->config.root->xpPerLevel;
    // The saved experience is a running total: with 100 per level and 250 saved, the text shows 50
    // and the bar fills to 0.5. A perLevel of 0 gives 0 instead of a division by zero.
    const std::int64_t within = perLevel > 0 ? save->xp % perLevel : 0;
    if (playerLevelText) playerLevelText->SetText(std::to_string(PlayerService::GetPlayerLevel()));
    if (playerXpText) playerXpText->SetText(std::to_string(within));
    if (xpProgressImg)
        xpProgressImg->SetFillAmount(
            perLevel > 0 ? static_cast<float>(within) / static_cast<float>(perLevel) : 0.0f);
}

void TopBarDisplay::UpdatePlayerMoney(int change) {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    if (playerMoney) playerMoney->ShowCurrency(save->money, moneyDelaySeconds);
    if (change > 0 && coinParticles) coinParticles->PlayParticles(change, coinParticleTarget, {});
}

void TopBarDisplay::UpdateAll() {
    UpdatePlayerMoney(0);
    UpdateXp();
}

}  // namespace runmat
