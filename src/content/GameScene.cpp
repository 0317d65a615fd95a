#include "content/GameScene.h"

#include <memory>
#include <string>

#include "content/Content.h"
#include "content/Palette.h"
#include "content/RaceScene.h"
#include "content/ScreenTemplates.h"
#include "content/SettingsTemplates.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/RaceSoundPlayer.h"
#include "game/controller/Game.h"
#include "game/setup/PreCarBetRace.h"
#include "game/setup/PreMiscRaceState.h"
#include "game/setup/PreRaceState.h"
#include "game/states/BetCarRaceState.h"
#include "game/states/CarRaceState.h"
#include "game/states/MiscRaceState.h"
#include "screens/mainui/MainUI.h"
#include "screens/mainui/MenuPanel.h"
#include "screens/prerace/BetPanel.h"
#include "screens/prerace/MiscPanel.h"
#include "screens/prerace/PreRacePanel.h"
#include "screens/race/RacePanel.h"
#include "uikit/audio/MusicPlayer.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

constexpr int kBetPickButtons = 12;
constexpr int kMiscPickButtons = 4;

std::shared_ptr<eng::AnimatorController> SceneAnimator() {
    auto c = std::make_shared<eng::AnimatorController>();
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

eng::SceneObject* Panel(eng::World& w, const char* name, eng::Transform* parent) {
    return UI::Stretched(w, name, parent);
}

// A card at the bottom of the screen that holds a panel's text and buttons,
// clear of the top bar and the home-gesture strip.
eng::SceneObject* Card(eng::World& w, eng::Transform* parent, float top) {
    eng::SceneObject* card = UI::Node(w, "Card", parent, {0.05f, 0.07f}, {0.95f, top});
    UI::AddImage(w, card, "Sprites/Panel", pal::White);
    return card;
}

template <class Fn>
CustomButton* Button(eng::World& w, const std::string& name, eng::Transform* parent, Vec2 min,
                     Vec2 max, const char* sprite, const std::string& label, Fn onClick) {
    CustomButton* b = UI::MakeButton(w, name, parent, min, max, sprite, label);
    b->onClick.AddListener(std::move(onClick));
    return b;
}

MenuPanel* BuildMenu(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = Panel(w, "MenuPanel", parent);
    auto* panel = root->AddComponent<MenuPanel>();
    eng::SceneObject* card = Card(w, &root->transform(), 0.52f);
    panel->statusText = UI::Label(w, "Status", &card->transform(), {0.05f, 0.78f}, {0.95f, 0.95f},
                                  44, pal::Ink, false);
    Button(w, "TeamRaceButton", &card->transform(), {0.08f, 0.53f}, {0.92f, 0.74f},
           "Sprites/ButtonPrimary", "Team race", [panel] { panel->StartTeamRace(); });
    Button(w, "BetRaceButton", &card->transform(), {0.08f, 0.29f}, {0.92f, 0.5f},
           "Sprites/ButtonSecondary", "Bet race", [panel] { panel->StartBetRace(); });
    panel->tournamentButton =
        Button(w, "TournamentButton", &card->transform(), {0.08f, 0.05f}, {0.92f, 0.26f},
               "Sprites/ButtonSecondary", "Tournament", [panel] { panel->StartTournamentRace(); });
    BuildMenuSideBar(w, &root->transform());
    return panel;
}

PreRacePanel* BuildPreRace(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = Panel(w, "PreRacePanel", parent);
    auto* panel = root->AddComponent<PreRacePanel>();
    eng::SceneObject* card = Card(w, &root->transform(), 0.3f);
    panel->matchText = UI::Label(w, "Match", &card->transform(), {0.05f, 0.55f}, {0.95f, 0.95f}, 48,
                                 pal::Ink, true);
    Button(w, "MenuButton", &card->transform(), {0.05f, 0.08f}, {0.35f, 0.48f},
           "Sprites/ButtonDanger", "Menu", [panel] { panel->BackToMenu(); });
    Button(w, "StartRaceButton", &card->transform(), {0.4f, 0.08f}, {0.95f, 0.48f},
           "Sprites/ButtonPrimary", "Start race", [panel] { panel->StartRace(); });
    return panel;
}

BetPanel* BuildBet(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = Panel(w, "BetPanel", parent);
    auto* panel = root->AddComponent<BetPanel>();
    eng::SceneObject* card = Card(w, &root->transform(), 0.5f);
    UI::Label(w, "Title", &card->transform(), {0.05f, 0.86f}, {0.95f, 0.97f}, 48, pal::Ink, true)
        ->SetText("Bet on up to 3 cars");
    for (int i = 0; i < kBetPickButtons; ++i) {
        const float col = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        const Vec2 min{0.04f + col * 0.32f, 0.66f - row * 0.14f};
        panel->pickButtons.push_back(Button(w, "PickCar" + std::to_string(i), &card->transform(),
                                            min, min + Vec2(0.3f, 0.12f), "Sprites/ButtonSecondary",
                                            "Car", [panel, i] { panel->TogglePick(i); }));
    }
    Button(w, "MenuButton", &card->transform(), {0.04f, 0.03f}, {0.34f, 0.14f},
           "Sprites/ButtonDanger", "Menu", [panel] { panel->BackToMenu(); });
    panel->startButton =
        Button(w, "StartBetRaceButton", &card->transform(), {0.4f, 0.03f}, {0.96f, 0.14f},
               "Sprites/ButtonPrimary", "Start race", [panel] { panel->StartRace(); });
    return panel;
}

MiscPanel* BuildMisc(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = Panel(w, "MiscPanel", parent);
    auto* panel = root->AddComponent<MiscPanel>();
    eng::SceneObject* card = Card(w, &root->transform(), 0.36f);
    UI::Label(w, "Title", &card->transform(), {0.05f, 0.78f}, {0.95f, 0.96f}, 48, pal::Ink, true)
        ->SetText("Bonus race: pick your object");
    for (int i = 0; i < kMiscPickButtons; ++i) {
        const float col = static_cast<float>(i % 2);
        const float row = static_cast<float>(i / 2);
        const Vec2 min{0.05f + col * 0.46f, 0.42f - row * 0.36f};
        panel->pickButtons.push_back(Button(w, "PickObject" + std::to_string(i), &card->transform(),
                                            min, min + Vec2(0.44f, 0.32f), "Sprites/ButtonPrimary",
                                            "Object", [panel, i] { panel->Pick(i); }));
    }
    return panel;
}

RacePanel* BuildRacePanel(eng::World& w, eng::Transform* parent, const char* name,
                          GameState state) {
    eng::SceneObject* root = Panel(w, name, parent);
    auto* panel = root->AddComponent<RacePanel>();
    panel->raceState = state;
    eng::SceneObject* bar =
        UI::Node(w, "StatusBar", &root->transform(), {0.05f, 0.8f}, {0.95f, 0.86f});
    UI::AddImage(w, bar, "Sprites/PanelDark", pal::White);
    panel->statusText =
        UI::Label(w, "Left", &bar->transform(), {0.3f, 0}, {0.98f, 1}, 52, pal::White, true);
    Button(w, "MenuButton", &bar->transform(), {0.02f, 0.08f}, {0.28f, 0.92f},
           "Sprites/ButtonDanger", "Menu", [panel] { panel->BackToMenu(); });
    return panel;
}

MainUI* BuildUI(eng::World& w, eng::Transform* parent, Game& game) {
    eng::SceneObject* canvasObject = w.CreateObjectWith<eng::RectTransform>("UI", parent);
    canvasObject->AddComponent<eng::Canvas>();
    auto* ui = canvasObject->AddComponent<MainUI>();
    eng::SceneObject* panels = UI::Stretched(w, "Panels", &canvasObject->transform());
    auto& p = panels->transform();
    ui->gameStateComponents = {
        {GameState::Menu, BuildMenu(w, &p)},
        {GameState::PreRace, BuildPreRace(w, &p)},
        {GameState::PreCarBetRace, BuildBet(w, &p)},
        {GameState::MiscPreRace, BuildMisc(w, &p)},
        {GameState::Race, BuildRacePanel(w, &p, "RacePanel", GameState::Race)},
        {GameState::CarBetRace, BuildRacePanel(w, &p, "BetRacePanel", GameState::CarBetRace)},
        {GameState::MiscRace, BuildRacePanel(w, &p, "MiscRacePanel", GameState::MiscRace)},
    };
    eng::SceneObject* top =
        UI::Node(w, "TopBar", &canvasObject->transform(), {0.03f, 0.9f}, {0.97f, 0.96f});
    UI::AddImage(w, top, "Sprites/PanelDark", pal::White);
    eng::SceneObject* coin =
        UI::Node(w, "CoinIcon", &top->transform(), {0.02f, 0.1f}, {0.1f, 0.9f});
    UI::AddImage(w, coin, "Sprites/Coin", pal::White);
    ui->coinsText =
        UI::Label(w, "Coins", &top->transform(), {0.12f, 0}, {0.55f, 1}, 56, pal::Gold, true);
    ui->levelText =
        UI::Label(w, "Level", &top->transform(), {0.6f, 0}, {0.98f, 1}, 52, pal::White, true);
    eng::SceneObject* dialogs = UI::Stretched(w, "Dialogs", &canvasObject->transform());
    game.dialogHuds = dialogs;
    game.canvasRectTransform = &UI::Rect(canvasObject);
    return ui;
}

void AddStates(eng::World& w, eng::SceneObject& controller, Game& game, RaceSceneRefs& race) {
    (void)w;
    auto* menu = controller.AddComponent<GameStateBehaviour>();
    auto* preRace = controller.AddComponent<PreRaceState>();
    preRace->runmatSettings = race.teamRaceSettings;
    auto* preBet = controller.AddComponent<PreCarBetRace>();
    preBet->runmatSettings = race.betRaceSettings;
    auto* preMisc = controller.AddComponent<PreMiscRaceState>();
    preMisc->runmatSettings = race.miscRaceSettings;
    auto* carRace = controller.AddComponent<CarRaceState>();
    auto* betRace = controller.AddComponent<BetCarRaceState>();
    auto* miscRace = controller.AddComponent<MiscRaceState>();
    for (RaceStateBase* s : std::initializer_list<RaceStateBase*>{carRace, betRace, miscRace})
        s->endOfRunmatTrigger = race.endOfRunmatTrigger;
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
    auto add = [](std::vector<ClipRef>& list, ClipRef c) {
        if (c) list.push_back(std::move(c));
    };
    add(game.engineSounds, clip("EngineLoop"));
    add(game.hitSounds, clip("Hit"));
    add(game.crashSounds, clip("Crash"));
    game.engineRevSound = clip("EngineRev");
    game.skidSound = clip("Skid");
    game.audioMixer = w.resources().Load<eng::AudioMixer>("Audio/Mixer");
    auto* sounds = controller.AddComponent<RaceSoundPlayer>();
    if (game.audioMixer) sounds->sounds = game.audioMixer->FindGroup("Sounds");
    game.raceAudio = sounds;

    eng::SceneObject* music = w.CreateObject("Music", &controller.transform());
    auto* player = music->AddComponent<MusicPlayer>();
    player->audioSource1 = music->AddComponent<eng::AudioSource>();
    player->audioSource2 = music->AddComponent<eng::AudioSource>();
    player->gameMusicClip = clip("Music");
    game.musicPlayer = player;
}

eng::SceneObject* BuildScene(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = w.CreateObject("GameScene", parent);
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
    AddStates(w, *controller, *game, *race);
    AddAudio(w, *controller, *game);
    game->mainUI = BuildUI(w, &root->transform(), *game);
    return root;
}

}  // namespace

void RegisterGameScene(eng::World& world) {
    world.resources().RegisterTemplate(kGameScenePath, BuildScene);
}

Game* BuildGameScene(eng::World& world) {
    if (!world.resources().HasTemplate(kGameScenePath)) RegisterAll(world);
    eng::SceneObject* root = world.Instantiate(kGameScenePath);
    return root ? root->GetComponentInChildren<Game>() : nullptr;
}

}  // namespace runmat::content
