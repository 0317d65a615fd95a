/*
 * Assembles the UI tree under one canvas object and stores pointers to its widgets in the
 * components that drive them. BuildMainUI calls the other builders, which make their subtrees with
 * the UiBuild helpers and fill the fields of the panel or display they add. Positions are anchor
 * pairs given as fractions of the parent, measured from its bottom left corner, so the layout
 * follows the screen size. The card grids are left empty here: a panel receives the path of a card
 * template and the rectangle its cards belong under.
 */
#include "content/MainUiTemplates.h"

#include <memory>
#include <string>

#include "content/CardTemplates.h"
#include "content/Palette.h"
#include "content/RarityBackgrounds.h"
#include "content/SettingsTemplates.h"
#include "content/SpriteSet.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "screens/mainui/AnimatedCurrencyDisplay.h"
#include "screens/mainui/CoinParticleView.h"
#include "screens/mainui/CurrencyParticleCloud.h"
#include "screens/mainui/MainUI.h"
#include "screens/mainui/MenuButton.h"
#include "screens/mainui/MenuPanel.h"
#include "screens/mainui/ParticleAttractor.h"
#include "screens/mainui/ParticleDrag.h"
#include "screens/mainui/PauseOverlay.h"
#include "screens/mainui/TopBarDisplay.h"
#include "screens/prerace/BetPanel.h"
#include "screens/prerace/MiscPanel.h"
#include "screens/prerace/PreRacePanel.h"
#include "screens/race/BetCarRacePanel.h"
#include "screens/race/CarRacePanel.h"
#include "screens/race/MiscRacePanel.h"
#include "screens/race/RunmatObjectNameDisplay.h"
#include "screens/race/RunmatSpeedDisplay.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"
#include "uikit/layout/DynamicGridLayout.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

// The cards' width over height.
constexpr float kCardAspect = 0.92f;

// Creates a trigger, a state and a transition for each listed game state, all three under the name
// GameStateName returns. A new game state needs an entry in this list as well as a panel in
// BuildMainUI, or it has no trigger to move the canvas animator with.
std::shared_ptr<eng::AnimatorController> StateAnimator() {
    auto c = std::make_shared<eng::AnimatorController>();
    for (GameState s :
         {GameState::Menu, GameState::PreRace, GameState::Race, GameState::MiscPreRace,
          GameState::MiscRace, GameState::PreCarBetRace, GameState::CarBetRace}) {
        const std::string name(GameStateName(s));
        c->parameters.push_back({name, eng::AnimatorParameterType::Trigger, 0.0f});
        eng::AnimatorStateDef state;
        state.name = name;
        c->states.push_back(state);
        c->transitions.push_back({"", name, {{name, eng::AnimatorCondition::Mode::If}}});
    }
    return c;
}

CustomButton* Button(eng::World& w, const std::string& name, eng::Transform* parent, Vec2 min,
                     Vec2 max, const char* sprite, const std::string& label) {
    return UI::MakeButton(w, name, parent, min, max, sprite, label);
}

// A grid of cards that fills its rectangle with `columns` columns.
DynamicGridLayout* CardGridNode(eng::World& w, const std::string& name, eng::Transform* parent,
                                Vec2 min, Vec2 max, int columns) {
    eng::SceneObject* o = UI::Node(w, name, parent, min, max);
    auto* grid = o->AddComponent<eng::GridLayoutGroup>();
    grid->SetSpacing({16, 16});
    grid->childAlignment = eng::TextAnchor::MiddleCenter;
    auto* dynamic = o->AddComponent<DynamicGridLayout>();
    // The column count is fixed, so more cards lead to more rows; with 4 columns, a fifth card
    // starts the second row.
    dynamic->fitMode = FitMode::FixedColumnCount;
    dynamic->constraintCount = columns;
    // This ratio is height over width, the inverse of kCardAspect: 1 / 0.92 is about 1.09, so a
    // card 92 units wide is 100 high.
    dynamic->aspectRatio = 1.0f / kCardAspect;
    dynamic->fitToSize = true;
    return dynamic;
}

// The behaviour sits on the button's own object and is given that button, so a panel that shows a
// menu button needs no field or code for it.
void AddMenuButton(eng::World& w, eng::Transform* parent, Vec2 min, Vec2 max) {
    CustomButton* b = Button(w, "MenuButton", parent, min, max, "Sprites/ButtonDanger", "Menu");
    b->gameObject().AddComponent<MenuButton>()->menuButton = b;
}

// The bottom sheet the set-up screens put their cards and buttons on.
eng::SceneObject* Sheet(eng::World& w, eng::Transform* parent, float top) {
    // Clear of the bottom strip a phone keeps for its home gesture.
    return UI::ShadowedPanel(w, "Sheet", parent, {0.03f, 0.075f}, {0.97f, top});
}

// Builds the menu as a sheet over the lower half of the screen, plus a title card that covers the
// whole panel. Both exist from the start, and the title card is shown or hidden through a
// GraphicChanger.
MenuPanel* BuildMenu(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "MenuPanel", parent);
    auto* panel = root->AddComponent<MenuPanel>();
    eng::SceneObject* sheet = Sheet(w, &root->transform(), 0.5f);
    auto& s = sheet->transform();
    panel->statusText =
        UI::Label(w, "Status", &s, {0.05f, 0.84f}, {0.95f, 0.96f}, UI::kBody, pal::InkSoft, true);
    panel->vsRaceButton = Button(w, "TeamRaceButton", &s, {0.08f, 0.58f}, {0.92f, 0.8f},
                                 "Sprites/ButtonPrimary", "Team race");
    // The two smaller buttons share a row: they span 0.08 to 0.49 and 0.51 to 0.92, which leaves a
    // gap of 2% of the sheet's width and lines their outer edges up with the wide button above.
    panel->betRaceButton = Button(w, "BetRaceButton", &s, {0.08f, 0.32f}, {0.49f, 0.52f},
                                  "Sprites/ButtonSecondary", "Bet race");
    panel->tournamentButton = Button(w, "TournamentButton", &s, {0.51f, 0.32f}, {0.92f, 0.52f},
                                     "Sprites/ButtonSecondary", "Tournament");
    // Room below for the shop buttons.
    UI::Node(w, "MoreButtons", &s, {0.08f, 0.05f}, {0.92f, 0.26f});
    BuildMenuSideBar(w, &root->transform());

    // Added after the sheet and the side bar, so it is the later sibling and lies over them. Its
    // backdrop is stretched over the whole panel.
    eng::SceneObject* title = UI::Stretched(w, "TitleCard", &root->transform());
    UI::AddImage(w, title, nullptr, pal::Darkener);
    eng::SceneObject* card =
        UI::ShadowedPanel(w, "Card", &title->transform(), {0.08f, 0.25f}, {0.92f, 0.75f});
    UI::Icon(w, "Star", &card->transform(), {0.38f, 0.68f}, {0.62f, 0.94f}, "Sprites/Star");
    // Raises the upper limit of the text's automatic sizing, so the name can grow past the usual
    // largest size when its box has room.
    UI::Title(w, "Name", &card->transform(), {0.05f, 0.5f}, {0.95f, 0.7f}, "RUNMAT")
        ->SetResizeTextMaxSize(UI::kBig + 60);
    UI::Label(w, "Tagline", &card->transform(), {0.08f, 0.38f}, {0.92f, 0.5f}, UI::kBody,
              pal::InkSoft, true)
        ->SetText("Last car on the belt wins");
    panel->titleCardStartButton = Button(w, "PlayButton", &card->transform(), {0.15f, 0.07f},
                                         {0.85f, 0.3f}, "Sprites/ButtonPrimary", "Play");
    // The changer lives on the panel's root and not on the title card, so it stays active while
    // the card it controls is switched off.
    auto* changer = root->AddComponent<GraphicChanger>();
    changer->objectsOnWhenActive.push_back(title);
    panel->titleCardChanger = changer;
    return panel;
}

// The team line of the team set-up: name, player badge or "VS", cards.
eng::RectTransform* TeamRow(eng::World& w, eng::Transform* sheet, const char* name, float bottom,
                            float top, bool player, eng::Text*& label,
                            std::vector<DynamicGridLayout*>& grids) {
    // The head line takes the upper 26% of the row and the cards the rest. For the player's row,
    // from 0.63 to 0.97, that is 0.34 * 0.26 = 0.088, so the split lies at about 0.88.
    const float split = top - (top - bottom) * 0.26f;
    eng::SceneObject* head =
        UI::Node(w, std::string(name) + "Head", sheet, {0.04f, split}, {0.96f, top});
    if (player) UI::PlayerBadge(w, &head->transform(), {0, 0.05f}, {0.26f, 0.95f});
    // The label is written straight into the panel's field through the reference. With a badge,
    // which ends at 0.26, the text starts at 0.28 and is left-aligned; without one it is centred
    // over the full width.
    label = UI::Label(w, "TeamName", &head->transform(), {player ? 0.28f : 0.0f, 0},
                      {player ? 1.0f : 1.0f, 1}, UI::kTitle, pal::Ink, true);
    label->SetAlignment(player ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleCenter);
    DynamicGridLayout* grid =
        CardGridNode(w, std::string(name) + "Cards", sheet, {0.03f, bottom}, {0.97f, split}, 4);
    // Grids are appended in call order, so in the panel's list the player's grid comes before the
    // other team's.
    grids.push_back(grid);
    // The grid's own rectangle is returned because it is the parent the team's cards must go under
    // to be laid out.
    return &UI::Rect(&grid->gameObject());
}

// Stacks the sheet from top to bottom as player row, "VS", other team's row and button row. The
// rows meet at 0.63 and 0.56, so changing the height of one means moving its neighbours too.
PreRacePanel* BuildPreRace(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "PreRacePanel", parent);
    auto* panel = root->AddComponent<PreRacePanel>();
    panel->carDisplayTemplate = kCarCardPath;
    eng::SceneObject* sheet = Sheet(w, &root->transform(), 0.62f);
    auto& s = sheet->transform();
    panel->playerTeamParent =
        TeamRow(w, &s, "Player", 0.63f, 0.97f, true, panel->playerTeamName, panel->gridLayouts);
    UI::Label(w, "Vs", &s, {0.4f, 0.56f}, {0.6f, 0.63f}, UI::kTitle, pal::Danger, true)
        ->SetText("VS");
    panel->cpuTeamParent =
        TeamRow(w, &s, "Cpu", 0.22f, 0.56f, false, panel->otherTeamName, panel->gridLayouts);
    eng::SceneObject* prize = UI::Node(w, "Prize", &s, {0.04f, 0.03f}, {0.3f, 0.19f});
    UI::Icon(w, "Coin", &prize->transform(), {0, 0.15f}, {0.35f, 0.85f}, "Sprites/Coin");
    panel->winningsText = UI::Label(w, "Winnings", &prize->transform(), {0.38f, 0}, {1, 1},
                                    UI::kTitle, pal::GoldDark, true);
    AddMenuButton(w, &s, {0.31f, 0.03f}, {0.52f, 0.19f});
    panel->startRaceButton = Button(w, "StartRaceButton", &s, {0.54f, 0.03f}, {0.96f, 0.19f},
                                    "Sprites/ButtonPrimary", "Start");
    // This button hangs on the panel's root and not on the sheet: the sheet ends at 0.62 and the
    // button starts at 0.63, just above its right end.
    panel->carshopButton = Button(w, "CarShopButton", &root->transform(), {0.7f, 0.63f},
                                  {0.97f, 0.7f}, "Sprites/ButtonSecondary", "Cars");
    return panel;
}

// Shared by the set-up screens that pick from one grid of cards. Panel can be any component type
// with the fields assigned here (displayElementTemplate, selectTitle, gridLayouts, displayParent,
// winnings and continueButton); a type lacking one of them fails to compile.
template <class Panel>
Panel* BuildPicker(eng::World& w, eng::Transform* parent, const char* name, const char* cardPath,
                   int columns, float top, bool menuButton) {
    eng::SceneObject* root = UI::Stretched(w, name, parent);
    auto* panel = root->AddComponent<Panel>();
    panel->displayElementTemplate = cardPath;
    eng::SceneObject* sheet = Sheet(w, &root->transform(), top);
    auto& s = sheet->transform();
    panel->selectTitle =
        UI::Label(w, "SelectTitle", &s, {0.04f, 0.86f}, {0.96f, 0.97f}, UI::kTitle, pal::Ink, true);
    DynamicGridLayout* grid = CardGridNode(w, "Cards", &s, {0.03f, 0.24f}, {0.97f, 0.85f}, columns);
    panel->gridLayouts.push_back(grid);
    panel->displayParent = &UI::Rect(&grid->gameObject());
    eng::SceneObject* prize = UI::Node(w, "Prize", &s, {0.04f, 0.04f}, {0.3f, 0.2f});
    UI::Icon(w, "Coin", &prize->transform(), {0, 0.15f}, {0.35f, 0.85f}, "Sprites/Coin");
    panel->winnings = UI::Label(w, "Winnings", &prize->transform(), {0.38f, 0}, {1, 1}, UI::kTitle,
                                pal::GoldDark, true);
    // Without the menu button its place between the winnings and the "Go" button stays empty; the
    // other widgets do not move.
    if (menuButton) AddMenuButton(w, &s, {0.31f, 0.04f}, {0.52f, 0.2f});
    panel->continueButton =
        Button(w, "GoButton", &s, {0.54f, 0.04f}, {0.96f, 0.2f}, "Sprites/ButtonPrimary", "Go");
    return panel;
}

// Shared by the three race screens, which differ in panel type, card template and menu button.
// Panel must offer displayElementTemplate, displayElementParent and speedDisplay.
template <class Panel>
Panel* BuildRacePanel(eng::World& w, eng::Transform* parent, const char* name, const char* cardPath,
                      bool menuButton) {
    eng::SceneObject* root = UI::Stretched(w, name, parent);
    auto* panel = root->AddComponent<Panel>();
    panel->displayElementTemplate = cardPath;
    // The label layer covers the whole panel, and its own rectangle is the area given to the name
    // display. It is created before the card strip and the speed box, so those are later siblings
    // and lie over the labels.
    eng::SceneObject* labels = UI::Stretched(w, "NameLabels", &root->transform());
    auto* names = labels->AddComponent<RunmatObjectNameDisplay>();
    names->nameDisplayTemplate = kNameLabelPath;
    names->area = &UI::Rect(labels);
    names->heightOffset = 1.4f;
    names->userColour = pal::Secondary;
    // The cards run along the top, under the top bar.
    eng::SceneObject* strip =
        UI::ShadowedPanel(w, "Strip", &root->transform(), {0.02f, 0.81f}, {0.98f, 0.905f});
    // Eight columns keep up to eight cards in a single row, which suits the strip's low height.
    DynamicGridLayout* grid =
        CardGridNode(w, "Cards", &strip->transform(), {0.01f, 0.06f}, {0.99f, 0.94f}, 8);
    panel->displayElementParent = &UI::Rect(&grid->gameObject());
    eng::SceneObject* speed = UI::ShadowedPanel(w, "Speed", &root->transform(), {0.24f, 0.075f},
                                                {0.76f, 0.145f}, "Sprites/PanelDark");
    auto* display = speed->AddComponent<RunmatSpeedDisplay>();
    eng::SceneObject* bar = UI::Node(w, "Bar", &speed->transform(), {0.05f, 0.15f}, {0.5f, 0.85f});
    // The bar and its fill are only for show, so neither takes part in hit testing and touches
    // pass through them.
    UI::AddImage(w, bar, "Sprites/ButtonDisabled", pal::White)->raycastTarget = false;
    eng::SceneObject* fill = UI::Node(w, "Fill", &bar->transform(), {0, 0}, {1, 1});
    display->runmatSlider = UI::AddImage(w, fill, nullptr, pal::Primary);
    // A filled image can be drawn in part, which is what lets a plain coloured rectangle work as a
    // gauge.
    display->runmatSlider->SetType(eng::ImageType::Filled);
    display->runmatSlider->raycastTarget = false;
    display->currentRunmatSpeed = UI::Label(w, "Value", &speed->transform(), {0.52f, 0}, {0.97f, 1},
                                            UI::kTitle, pal::White, true);
    // One line that shrinks, so "10.89km" late in a race does not break in two.
    display->currentRunmatSpeed->SetHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
    panel->speedDisplay = display;
    // The button shares the speed box's band, from 0.075 to 0.145, and ends at 0.22, just left of
    // the box's edge at 0.24.
    if (menuButton) AddMenuButton(w, &root->transform(), {0.03f, 0.075f}, {0.22f, 0.145f});
    return panel;
}

// Builds the bar with the money, level and experience displays, then the coin effect that flies to
// the money icon. The cloud and its attractor are placed under the bar's parent, not under the
// bar, so their positions are fractions of the larger area.
TopBarDisplay* BuildTopBar(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* bar = UI::ShadowedPanel(w, "TopBar", parent, {0.02f, 0.915f}, {0.98f, 0.99f},
                                              "Sprites/PanelDark");
    auto* top = bar->AddComponent<TopBarDisplay>();
    auto& b = bar->transform();
    eng::Image* coin = UI::Icon(w, "CoinIcon", &b, {0.02f, 0.1f}, {0.12f, 0.9f}, "Sprites/Coin");
    top->coinParticleTarget = &UI::Rect(&coin->gameObject());
    auto* money = bar->AddComponent<AnimatedCurrencyDisplay>();
    money->currencyText =
        UI::Label(w, "Coins", &b, {0.13f, 0}, {0.4f, 1}, UI::kTitle, pal::Gold, true);
    money->currencyText->SetAlignment(eng::TextAnchor::MiddleLeft);
    eng::SceneObject* gain = UI::Node(w, "Gain", &b, {0.36f, 0.05f}, {0.56f, 0.95f});
    money->gainGroup = gain->AddComponent<eng::CanvasGroup>();
    // The gain text lies over the bar only as a notice, so its group must not catch touches.
    money->gainGroup->blocksRaycasts = false;
    money->gainText =
        UI::Label(w, "Text", &gain->transform(), {0, 0}, {1, 1}, UI::kTitle, pal::Primary, true);
    money->gainColour = pal::Primary;
    money->looseColour = pal::Danger;
    money->soundSource = bar->AddComponent<eng::AudioSource>();
    // The counter sound stays silent until it is started and then loops until it is stopped, so it
    // can last as long as a count of any length.
    money->soundSource->playOnAwake = false;
    money->soundSource->SetLoop(true);
    money->soundSource->SetClip(w.resources().Load<eng::AudioClip>("Audio/CurrencyCounter"));
    top->playerMoney = money;

    eng::SceneObject* level = UI::Node(w, "Level", &b, {0.57f, 0.08f}, {0.69f, 0.92f});
    UI::AddImage(w, level, "Sprites/Star", pal::White)->SetPreserveAspect(true);
    top->playerLevelText = UI::Label(w, "Value", &level->transform(), {0.2f, 0.2f}, {0.8f, 0.75f},
                                     UI::kBody, pal::Ink, true);
    eng::SceneObject* xp = UI::Node(w, "Xp", &b, {0.7f, 0.3f}, {0.97f, 0.7f});
    UI::AddImage(w, xp, "Sprites/ButtonDisabled", pal::White)->raycastTarget = false;
    // The offsets pull the fill in by 6 units at the left, right and bottom and by 8 at the top,
    // so the bar behind it stays visible as a frame.
    eng::SceneObject* fill =
        UI::Node(w, "Fill", &xp->transform(), {0, 0}, {1, 1}, {6, 6}, {-6, -8});
    top->xpProgressImg = UI::AddImage(w, fill, nullptr, pal::Secondary);
    top->xpProgressImg->SetType(eng::ImageType::Filled);
    top->xpProgressImg->raycastTarget = false;
    top->playerXpText =
        UI::Label(w, "Text", &xp->transform(), {0, 0}, {1, 1}, UI::kBody, pal::White, true);

    // The coin cloud: a burst from the middle of the screen pulled into the icon.
    eng::SceneObject* cloudObject = UI::Node(w, "CoinCloud", parent, {0.5f, 0.45f}, {0.5f, 0.45f});
    auto* system = cloudObject->AddComponent<eng::ParticleSystem>();
    // The system neither starts by itself nor repeats, so each burst has to be asked for.
    system->playOnAwake = false;
    system->loop = false;
    system->duration = 0.5f;
    system->startLifetime = {0.9f, 1.1f};
    system->startSpeed = {500.0f, 900.0f};
    system->shape = eng::ParticleSystemShapeType::Circle;
    system->shapeRadius = 40.0f;
    // Particles are simulated in world space, so those already in flight do not move along when
    // the emitting object moves.
    system->simulationSpace = eng::ParticleSystemSimulationSpace::World;
    // The particle limit and the number of coin images below come from the same constant, so there
    // is an image for each particle that can be alive.
    system->maxParticles = CurrencyParticleCloud::maxParticles;
    auto* drag = cloudObject->AddComponent<ParticleDrag>();
    drag->minDrag = 2.0f;
    drag->maxDrag = 4.0f;
    // The view, the attractor and the cloud component all refer to this one particle system: one
    // has the images, one acts on the particles and one holds the sound.
    auto* view = cloudObject->AddComponent<CoinParticleView>();
    view->particles = system;
    view->icon = &coin->transform();
    // All coin images are made up front and left inactive, so a burst creates no objects while it
    // plays.
    for (int i = 0; i < CurrencyParticleCloud::maxParticles; ++i) {
        eng::Image* c = UI::Icon(w, "Coin", &cloudObject->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 "Sprites/Coin");
        // The icon's anchors coincide, so the size delta is its full size: 64 by 64 units on any
        // screen.
        UI::Rect(&c->gameObject()).SetSizeDelta({64, 64});
        c->gameObject().SetActive(false);
        view->coins.push_back(c);
    }
    eng::SceneObject* attractorObject =
        UI::Node(w, "CoinTarget", parent, {0.5f, 0.5f}, {0.5f, 0.5f});
    auto* attractor = attractorObject->AddComponent<ParticleAttractor>();
    attractor->affectedParticles = system;
    attractor->activationLifetime = 0.35f;
    attractor->speedBoost = 1.6f;
    attractor->easeInLifetime = 0.2f;
    auto* cloud = cloudObject->AddComponent<CurrencyParticleCloud>();
    cloud->m_ParticleSystem = system;
    cloud->particleAttractor = attractor;
    cloud->audioClip = w.resources().Load<eng::AudioClip>("Audio/cha-ching");
    top->coinParticles = cloud;
    return top;
}

// Builds the pause screen with its component on an outer object and everything visible on a child
// sheet. The sheet can then be switched off while the component above it stays active.
void BuildPause(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "Pause", parent);
    auto* pause = root->AddComponent<PauseOverlay>();
    eng::SceneObject* sheet = UI::Stretched(w, "PauseSheet", &root->transform());
    UI::AddImage(w, sheet, nullptr, pal::Darkener);
    // The whole sheet is the button, so a tap anywhere on it counts as resuming.
    pause->resumeButton = sheet->AddComponent<CustomButton>();
    // The button is on the sheet itself, so this renames the object created as "PauseSheet"; a
    // search by name has to use "PauseOverlay".
    pause->resumeButton->gameObject().SetName("PauseOverlay");
    UI::Label(w, "Paused", &sheet->transform(), {0.1f, 0.5f}, {0.9f, 0.62f}, UI::kBig, pal::White,
              true)
        ->SetText("Paused");
    UI::Label(w, "Hint", &sheet->transform(), {0.1f, 0.42f}, {0.9f, 0.5f}, UI::kTitle, pal::White,
              false)
        ->SetText("Tap to go on");
    pause->sheet = sheet;
}

}  // namespace

// Creates the canvas and its layers in the order safe area, dialogs, pause. Later siblings lie on
// top, so the dialogs cover the panels and the top bar, and the pause sheet covers both.
MainUI* BuildMainUI(eng::World& w, eng::Transform* parent, Game& game) {
    eng::SceneObject* canvasObject = w.CreateObjectWith<eng::RectTransform>("UI", parent);
    canvasObject->AddComponent<eng::Canvas>();
    auto* ui = canvasObject->AddComponent<MainUI>();
    ui->animator = canvasObject->AddComponent<eng::Animator>();
    ui->animator->controller = StateAnimator();
    eng::SceneObject* safe = UI::SafeArea(w, "SafeArea", &canvasObject->transform());
    // The HUD is the safe area object, which holds the panels and the top bar. Dialogs and pause
    // hang directly on the canvas, so switching the HUD off leaves them alone.
    ui->hud = safe;
    auto& p = UI::Stretched(w, "Panels", &safe->transform())->transform();
    // A braced list is evaluated from left to right, so the panels become children of "Panels" in
    // the order written here.
    ui->gameStatePanels = {
        {GameState::Menu, BuildMenu(w, &p)},
        {GameState::PreRace, BuildPreRace(w, &p)},
        {GameState::PreCarBetRace,
         BuildPicker<BetPanel>(w, &p, "BetPanel", kCarCardPath, 4, 0.64f, true)},
        {GameState::MiscPreRace,
         BuildPicker<MiscPanel>(w, &p, "MiscPanel", kObjectCardPath, 4, 0.5f, false)},
        {GameState::Race, BuildRacePanel<CarRacePanel>(w, &p, "RacePanel", kCarCardPath, true)},
        {GameState::CarBetRace,
         BuildRacePanel<BetCarRacePanel>(w, &p, "BetRacePanel", kCarCardPath, false)},
        {GameState::MiscRace,
         BuildRacePanel<MiscRacePanel>(w, &p, "MiscRacePanel", kObjectCardPath, false)},
    };
    // Added after the panels, so the bar and the coin cloud lie over whichever panel is showing.
    ui->topBarDisplay = BuildTopBar(w, &safe->transform());
    eng::SceneObject* dialogs = UI::Stretched(w, "Dialogs", &canvasObject->transform());
    BuildPause(w, &canvasObject->transform());
    // Game gets the dialog layer and the canvas rectangle here, while the MainUI pointer goes back
    // as the return value for the caller to store.
    game.dialogHuds = dialogs;
    game.canvasRectTransform = &UI::Rect(canvasObject);
    canvasObject->AddComponent<RarityBackgrounds>();
    return ui;
}

}  // namespace runmat::content
