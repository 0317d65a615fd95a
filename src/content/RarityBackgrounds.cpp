/*
 * Fills the game's rarity and grey card sprites once, on waking, and does nothing when there is no
 * game instance.
 */
#include "content/RarityBackgrounds.h"

#include "content/CardTemplates.h"
#include "content/Palette.h"
#include "content/SpriteSet.h"
#include "game/controller/Game.h"

namespace runmat::content {

void RarityBackgrounds::Awake() {
    Game* game = Game::instance;
    if (!game) return;
    game->raritySprites = RaritySprites(game->config);
    game->greyBgSprite = PanelSprite("GreyCard", palette::Disabled);
}

}  // namespace runmat::content
