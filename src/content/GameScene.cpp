/*
 * Builds the complete game scene in code, and registers that builder as a template so that nothing
 * is created until the template is instantiated. The race scene comes first, because its
 * RaceSceneRefs supply the belt, spawn columns, cameras, settings and end trigger that are then
 * handed to the Game component and its states. Animator, replay, states and audio follow, all on
 * the controller object or a child of it. The UI is built last, from a Game whose other fields are
 * already filled in.
 */
#include "content/GameScene.h"

#include <memory>
#include <string>

#include "content/Content.h"
#include "content/MainUiTemplates.h"
#include "content/RaceScene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/RaceSoundPlayer.h"
#include "game/controller/Game.h"
#include "game/setup/PreCarBetRace.h"
#include "game/setup/PreMiscRaceState.h"
#include "game/setup/PreRaceState.h"
#include "game/states/BetCarRaceState.h"
#include "game/states/CarRaceState.h"
#include "game/states/MiscRaceState.h"
#include "race/replay/ReplayPlayer.h"
#include "race/replay/ReplayRecorder.h"
#include "screens/mainui/MainUI.h"
#include "uikit/audio/MusicPlayer.h"

namespace runmat::content {

namespace {

std::shared_ptr<eng::AnimatorController> SceneAnimator() {
    auto c = std::make_shared<eng::AnimatorController>();
    // The transition conditions below find these triggers by name, so the strings must stay
    // identical in both places.
    c->parameters = {{"Menu", eng::AnimatorParameterType::Trigger, 0.0f},
                     {"Runmat", eng::AnimatorParameterType::Trigger, 0.0f}};
    eng::AnimatorStateDef menu;
    menu.name = "Menu";
    eng::AnimatorStateDef runmat;
    runmat.name = "Runmat";
    c->states = {menu, runmat};
    c->transitions = {{"", "Menu", {{"Menu", eng::AnimatorCondition::Mode::If}}},
                      {"", "Runmat", {{"Runmat", eng::AnimatorCondition::Mode::If}}}};
    return c;
}

void AddStates(eng::World& w, eng::SceneObject& controller, Game& game, RaceSceneRefs& race) {
    (void)w;
    auto* menu = controller.AddComponent<GameStateBehaviour>();
    auto* preRace = controller.AddComponent<PreRaceState>();
    // Each set-up state carries the settings of its own race type; the misc race, for example, has
    // a duration of 35 where the other two have 40.
    preRace->runmatSettings = race.teamRaceSettings;
    auto* preBet = controller.AddComponent<PreCarBetRace>();
    preBet->runmatSettings = race.betRaceSettings;
    auto* preMisc = controller.AddComponent<PreMiscRaceState>();
    preMisc->runmatSettings = race.miscRaceSettings;
    auto* carRace = controller.AddComponent<CarRaceState>();
    auto* betRace = controller.AddComponent<BetCarRaceState>();
    auto* miscRace = controller.AddComponent<MiscRaceState>();
    // One TriggerEvents serves all three race states. It sits on an object with two trigger boxes,
    // one behind the drop end and one under the belt, so both exits report to the same place.
    for (RaceStateBase* s : std::initializer_list<RaceStateBase*>{carRace, betRace, miscRace})
        s->endOfRunmatTrigger = race.endOfRunmatTrigger;
    // Maps each game state to the component that handles it; a new state needs its component added
    // above and an entry here.
    game.gameStateComponents = {
        {GameState::Menu, menu},          {GameState::PreRace, preRace},
        {GameState::Race, carRace},       {GameState::MiscPreRace, preMisc},
        {GameState::MiscRace, miscRace},  {GameState::PreCarBetRace, preBet},
        {GameState::CarBetRace, betRace},
    };
}

void AddAudio(eng::World& w, eng::SceneObject& controller, Game& game) {
    auto clip = [&w](const char* name) {
        return w.resources().Load<eng::AudioClip>(std::string("Audio/") + name);
    };
    // Skips a clip that did not load, so the sound lists hold no null entries; the single-clip
    // fields below can still be null.
    auto add = [](std::vector<ClipRef>& list, ClipRef c) {
        if (c) list.push_back(std::move(c));
    };
    add(game.engineSounds, clip("EngineLoop"));
    add(game.hitSounds, clip("Hit"));
    add(game.crashSounds, clip("Crash"));
    game.engineRevSound = clip("EngineRev");
    game.skidSound = clip("Skid");
    game.fallSound = clip("Fall");
    game.audioMixer = w.resources().Load<eng::AudioMixer>("Audio/Mixer");
    auto* sounds = controller.AddComponent<RaceSoundPlayer>();
    // The mixer must be loaded before its groups are looked up. Without one, the players are still
    // created and their groups stay unset.
    if (game.audioMixer) sounds->sounds = game.audioMixer->FindGroup("Sounds");
    game.raceAudio = sounds;

    eng::SceneObject* music = w.CreateObject("Music", &controller.transform());
    auto* player = music->AddComponent<MusicPlayer>();
    player->audioSource1 = music->AddComponent<eng::AudioSource>();
    player->audioSource2 = music->AddComponent<eng::AudioSource>();
    if (game.audioMixer) {
        player->audioSource1->outputAudioMixerGroup = game.audioMixer->FindGroup("Music");
        // Reuses the group found for the first source, so both music sources share one output.
        player->audioSource2->outputAudioMixerGroup = player->audioSource1->outputAudioMixerGroup;
    }
    player->gameMusicClip = clip("Music");
    game.musicPlayer = player;
}

eng::SceneObject* BuildGameSceneRoot(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = w.CreateObject("GameScene", parent);
    // The race scene template must be registered by now, since everything below reads from its
    // refs.
    RaceSceneRefs* race =
        w.Instantiate(kRaceScenePath, &root->transform())->GetComponent<RaceSceneRefs>();
    eng::SceneObject* controller = w.CreateObject("Game", &root->transform());
    auto* game = controller->AddComponent<Game>();
    game->runmat = race->runmat;
    game->carSpawnColumns = race->carSpawnColumns;
    game->miscObjectCollections = race->miscObjectCollections;
    game->cameraTargetUpdater = race->cameraTargetUpdater;
    game->runmatCamDollyUpdater = race->runmatCamDollyUpdater;
    game->mainAnimator = controller->AddComponent<eng::Animator>();
    game->mainAnimator->controller = SceneAnimator();
    game->replayRecorder = controller->AddComponent<ReplayRecorder>();
    game->replayPlayer = controller->AddComponent<ReplayPlayer>();
    // Replays use the race scene's own camera rather than a second one.
    game->replayPlayer->sceneCamera = race->camera;
    AddStates(w, *controller, *game, *race);
    AddAudio(w, *controller, *game);
    game->mainUI = BuildMainUI(w, &root->transform(), *game);
    return root;
}

}  // namespace

void RegisterGameScene(eng::World& world) {
    world.resources().RegisterTemplate(kGameScenePath, BuildGameSceneRoot);
}

Game* BuildGameScene(eng::World& world) {
    // Only the game scene's own path is checked: a world that has it registered is taken to have
    // all the other templates too.
    if (!world.resources().HasTemplate(kGameScenePath)) RegisterAll(world);
    eng::SceneObject* root = world.Instantiate(kGameScenePath);
    // Game sits on a child of the root, hence the search through children; a failed instantiation
    // gives null.
    return root ? root->GetComponentInChildren<Game>() : nullptr;
}

}  // namespace runmat::content
