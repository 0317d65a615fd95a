/*
 * Builds the tournament dialog as a card with one band per round, a cooldown line and two buttons.
 * BuildTournamentDialog walks the layout table, places each race with BuildRace, which in turn
 * makes two team bars with BuildSide, and stores the created parts in the dialog's fields. Parts
 * that depend on a result or on the player, such as ticks, rewards and the "YOU" mark, start
 * inactive. Positions are fractions of the parent, so neighbouring bands and rows have to be
 * changed together.
 */
#include "content/TournamentTemplates.h"

#include <fmt/format.h>

#include <string>

#include "content/DialogCard.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/tournament/TournamentDialog.h"
#include "screens/tournament/TournamentElement.h"
#include "screens/tournament/TournamentElementTeam.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using eng::Vec2;
using UI = UiBuild;

// One round's place on the card. Anchors grow upwards, so top must be greater than bottom by more
// than the header's 0.03.
struct LevelLayout {
    int level;
    const char* title;
    int races;
    // Top and bottom of the level's band on the card.
    float top, bottom;
};

// First round at the top, the final at the bottom, next to the start button.
constexpr LevelLayout kLevels[] = {
    {2, "Round 1", 4, 0.905f, 0.56f},
    {1, "Semi-finals", 2, 0.545f, 0.375f},
    {0, "Final", 1, 0.36f, 0.19f},
};

// Builds one team's bar between minY and maxY of the race. It ends at 0.8 of the width, which
// leaves the right side free for the tick and the reward.
TournamentElementTeam* BuildSide(eng::World& w, eng::Transform* parent, const char* name,
                                 float minY, float maxY) {
    eng::SceneObject* bar = UI::Node(w, name, parent, {0.0f, minY}, {0.8f, maxY}, {6, 4}, {0, -4});
    auto* team = bar->AddComponent<TournamentElementTeam>();
    team->teamBG = UI::AddImage(w, bar, "Sprites/Panel", pal::White);
    team->teamBG->raycastTarget = false;
    team->teamName =
        UI::Label(w, "Name", &bar->transform(), {0.03f, 0.0f}, {0.755f, 1.0f}, 36, pal::Ink, true);
    team->teamName->SetAlignment(eng::TextAnchor::MiddleLeft);
    // "YOU" on the player's side, so it reads without its colour too.
    eng::SceneObject* you = UI::Node(w, "You", &bar->transform(), {0.755f, 0.12f}, {0.99f, 0.88f});
    UI::AddImage(w, you, "Sprites/PanelDark", pal::White)->raycastTarget = false;
    UI::Label(w, "Text", &you->transform(), {0, 0}, {1, 1}, 32, pal::White, true)->SetText("YOU");
    team->playerMark = you;
    // Inactive until it is known which side is the player's. The name label ends at 0.755, where
    // the mark begins, so showing it covers no text.
    you->SetActive(false);
    return team;
}

// Team A has the upper half and team B the lower, with a gap from 0.48 to 0.52. To their right the
// tick sits above the reward, so both can show at once.
TournamentElement* BuildRace(eng::World& w, eng::Transform* parent, const std::string& name,
                             Vec2 min, Vec2 max) {
    eng::SceneObject* root = UI::Node(w, name, parent, min, max);
    // A faint plate groups the race's two sides and its result.
    UI::AddImage(w, root, "Sprites/Panel", pal::Hex(0xFFFFFF, 0.16f))->raycastTarget = false;
    auto* race = root->AddComponent<TournamentElement>();
    race->teamA = BuildSide(w, &root->transform(), "TeamA", 0.52f, 1.0f);
    race->teamB = BuildSide(w, &root->transform(), "TeamB", 0.0f, 0.48f);
    eng::SceneObject* reward =
        UI::Node(w, "Reward", &root->transform(), {0.81f, 0.0f}, {1.0f, 0.48f});
    eng::SceneObject* coin = UI::Node(w, "Coin", &reward->transform(), {0.0f, 0.1f}, {0.42f, 0.9f});
    UI::AddImage(w, coin, "Sprites/Coin", pal::White)->SetPreserveAspect(true);
    race->rewardText = UI::Label(w, "Amount", &reward->transform(), {0.4f, 0.0f}, {1.0f, 1.0f}, 36,
                                 pal::White, true);
    race->rewardDisplay = reward;
    eng::SceneObject* tick = UI::Node(w, "Tick", &root->transform(), {0.81f, 0.52f}, {1.0f, 1.0f});
    UI::AddImage(w, tick, "Sprites/Tick", pal::Primary)->SetPreserveAspect(true);
    race->tick = tick;
    // A new race has no result, so neither the reward nor the tick may show yet.
    reward->SetActive(false);
    tick->SetActive(false);
    return race;
}

// The levels are stored in table order, first round first. An index into uiElementLevels is
// therefore not the level number: index 0 holds level 2.
eng::SceneObject* BuildTournamentDialog(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "TournamentDialog", parent);
    auto* dialog = root->AddComponent<TournamentDialog>();
    eng::SceneObject* card = DialogCard(w, root, "Tournament", "Sprites/PanelDark", pal::White);

    for (const LevelLayout& layout : kLevels) {
        TournamentRaceUIElementLevel level;
        level.level = layout.level;
        const float headerBottom = layout.top - 0.03f;
        UI::Label(w, std::string("Header") + layout.title, &card->transform(),
                  {0.05f, headerBottom}, {0.95f, layout.top}, 44, pal::Gold, true)
            ->SetText(layout.title);
        // Four races make two rows of two, two races one row of two, and a single race stands
        // alone. A round with more than four would run past the bottom of its band.
        const int rows = layout.races > 2 ? 2 : 1;
        const int columns = layout.races > 1 ? 2 : 1;
        // The first round's header ends at 0.875 and its band at 0.56, so each of its two rows is
        // 0.1575 high.
        const float rowHeight = (headerBottom - layout.bottom) / static_cast<float>(rows);
        for (int i = 0; i < layout.races; ++i) {
            const int row = i / columns;
            const int column = i % columns;
            // A single race spans 0.27 to 0.73, centred on the card. Pairs span 0.03 to 0.49 and
            // 0.515 to 0.975.
            const float x0 = columns == 1 ? 0.27f : 0.03f + 0.485f * static_cast<float>(column);
            // Each race gives up 0.006 at its top and bottom, which leaves 0.012 between rows. In
            // the first round, row 0 runs from 0.7235 to 0.869 and row 1 starts below it at
            // 0.7115.
            const float y1 = headerBottom - rowHeight * static_cast<float>(row) - 0.006f;
            level.elements.push_back(BuildRace(w, &card->transform(),
                                               fmt::format("Race{}_{}", layout.level, i),
                                               {x0, y1 - rowHeight + 0.012f}, {x0 + 0.46f, y1}));
        }
        // Added only after all its races are in, so the dialog gets the complete list.
        dialog->uiElementLevels.push_back(level);
    }

    // Fits between the final's band, which ends at 0.19, and the buttons, whose top is at 0.115.
    // Label and time share one parent, so the dialog can show or hide them together.
    eng::SceneObject* cooldown =
        UI::Node(w, "Cooldown", &card->transform(), {0.05f, 0.125f}, {0.95f, 0.18f});
    UI::Label(w, "Label", &cooldown->transform(), {0.0f, 0.0f}, {0.55f, 1.0f}, 44, pal::White,
              false)
        ->SetText("Next race in");
    dialog->timeRemainingText = UI::Label(w, "Time", &cooldown->transform(), {0.55f, 0.0f},
                                          {1.0f, 1.0f}, 64, pal::Gold, true);
    dialog->cooldownParent = cooldown;

    dialog->closeButton =
        UI::MakeButton(w, "TournamentCloseButton", &card->transform(), {0.03f, 0.02f},
                       {0.33f, 0.115f}, "Sprites/ButtonDanger", "Close");
    dialog->startRaceButton =
        UI::MakeButton(w, "TournamentStartButton", &card->transform(), {0.36f, 0.02f},
                       {0.97f, 0.115f}, "Sprites/ButtonPrimary", "Start race");
    // A child of the start button, so its anchors are fractions of the button and it moves with
    // it.
    eng::SceneObject* video = UI::Node(w, "VideoIcon", &dialog->startRaceButton->transform(),
                                       {0.02f, 0.15f}, {0.2f, 0.85f});
    UI::AddImage(w, video, "Sprites/Video", pal::White)->SetPreserveAspect(true);
    dialog->videoImage = video;
    return root;
}

}  // namespace

// Registers the builder under the path that the dialog class defines; the tree is built when the
// template is used.
void RegisterTournamentTemplates(eng::World& world) {
    world.resources().RegisterTemplate(TournamentDialog::Path, BuildTournamentDialog);
}

}  // namespace runmat::content
