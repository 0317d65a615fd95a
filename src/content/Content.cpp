/*
 * Runs the registration functions of the content modules one after another on a single World, so
 * that scenes and UI can later be instantiated from its resources by path. Instantiation is left
 * to the callers; BuildGameScene runs this itself when the game scene's path has no template yet.
 */
#include "content/Content.h"

#include "content/CarTemplates.h"
#include "content/GameScene.h"
#include "content/MeshTemplates.h"
#include "content/MiscTemplates.h"
#include "content/RaceScene.h"
#include "content/ScreenTemplates.h"
#include "content/SettingsTemplates.h"
#include "content/ShopTemplates.h"
#include "content/SoundSet.h"
#include "content/SpriteSet.h"
#include "content/ToolkitTemplates.h"
#include "content/TournamentTemplates.h"
#include "content/TrackTextures.h"

namespace runmat::content {

void RegisterAll(eng::World& world) {
    RegisterTrackTextures(world);
    RegisterSpriteSet(world);
    RegisterSoundSet(world);
    RegisterToolkitTemplates(world);
    RegisterCarTemplates(world);
    RegisterMiscTemplates(world);
    RegisterMeshTemplates(world);
    RegisterRaceScene(world);
    RegisterScreenTemplates(world);
    RegisterSettingsTemplates(world);
    RegisterShopTemplates(world);
    RegisterTournamentTemplates(world);
    // Stays last: BuildGameScene takes the presence of this template as the sign that the whole
    // set has been registered.
    RegisterGameScene(world);
}

}  // namespace runmat::content
