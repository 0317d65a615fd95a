/*
 * Assembles the race countdown and the race-end result in code and registers their builders under
 * the paths the dialogs carry. A builder receives the world and a parent, creates its objects
 * below that parent, stores the parts its dialog component needs in that component's fields, and
 * returns the root. Registration passes on the function itself, so these two trees are built when
 * a template is instantiated, and the fields are filled by the time the builder returns.
 */
#include "content/ScreenTemplates.h"

#include "content/CardTemplates.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/race/CountdownDialog.h"
#include "screens/race/RaceEndDialog.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using UI = UiBuild;

eng::SceneObject* BuildCountdown(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "CountdownDialog", parent);
    auto* dialog = root->AddComponent<CountdownDialog>();
    eng::SceneObject* number =
        UI::Node(w, "Number", &root->transform(), {0.2f, 0.48f}, {0.8f, 0.68f});
    dialog->numberGroup = number->AddComponent<eng::CanvasGroup>();
    // The number is only for show, so presses on it pass through to whatever lies beneath.
    dialog->numberGroup->blocksRaycasts = false;
    // A dark copy under the number reads as an outline over any background.
    dialog->numberShadow = UI::Label(w, "Shadow", &number->transform(), {0, 0}, {1, 1}, 240,
                                     pal::Hex(0x1B1530, 0.7f), true);
    // Shadow and number fill the same box with the same size of text; this shift, 8 right and 10
    // down, is what lets the dark copy show.
    dialog->numberShadow->transform().SetLocalPosition({8, -10, 0});
    dialog->numberText =
        UI::Label(w, "Text", &number->transform(), {0, 0}, {1, 1}, 240, pal::Gold, true);
    dialog->countdownSource = root->AddComponent<eng::AudioSource>();
    // Creating the dialog must stay silent; the clip is set in advance and sounds when the source
    // is told to play.
    dialog->countdownSource->playOnAwake = false;
    dialog->countdownSource->SetClip(w.resources().Load<eng::AudioClip>("Audio/Countdown"));
    return root;
}

// A dark pill at the top of the safe area: a red dot, as on a camera, and
// "REPLAY" in bold white, readable over any part of the scene.
eng::SceneObject* BuildReplayMarker(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* safe = UI::SafeArea(w, "ReplayMarker", parent);
    eng::SceneObject* pill = UI::ShadowedPanel(w, "Pill", &safe->transform(), {0.3f, 0.88f},
                                               {0.7f, 0.95f}, "Sprites/PanelDark");
    UI::Icon(w, "Dot", &pill->transform(), {0.06f, 0.25f}, {0.16f, 0.75f}, "Sprites/ButtonRound")
        ->SetColor(pal::Danger);
    UI::Label(w, "Text", &pill->transform(), {0.18f, 0}, {0.96f, 1}, UI::kTitle, pal::White, true)
        ->SetText("REPLAY");
    // Starts hidden. The safe-area node is switched and returned rather than the pill, so the
    // panel's shadow comes and goes with it.
    safe->SetActive(false);
    return safe;
}

eng::SceneObject* BuildRaceEnd(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "RaceEndDialog", parent);
    auto* dialog = root->AddComponent<RaceEndDialog>();
    // The backdrop and the card, hidden together while a replay plays.
    eng::SceneObject* content = UI::Stretched(w, "Content", &root->transform());
    UI::AddImage(w, content, nullptr, pal::Darkener);
    dialog->content = content->AddComponent<eng::CanvasGroup>();
    eng::SceneObject* safe = UI::SafeArea(w, "Safe", &content->transform());
    eng::SceneObject* card =
        UI::ShadowedPanel(w, "Card", &safe->transform(), {0.08f, 0.3f}, {0.92f, 0.7f});
    // The card and its shadow pop in together.
    dialog->card = &safe->transform();
    // Win and lose layouts: the graphic changer shows one of them.
    eng::SceneObject* winArt = UI::Stretched(w, "Win", &card->transform());
    UI::Icon(w, "Trophy", &winArt->transform(), {0.36f, 0.62f}, {0.64f, 0.93f}, "Sprites/Star");
    UI::Title(w, "Title", &winArt->transform(), {0.05f, 0.5f}, {0.95f, 0.64f}, "You win!")
        ->SetFontSize(UI::kBig);
    eng::SceneObject* loseArt = UI::Stretched(w, "Lose", &card->transform());
    UI::Icon(w, "Cross", &loseArt->transform(), {0.4f, 0.66f}, {0.6f, 0.9f}, "Sprites/ButtonRound");
    UI::Icon(w, "X", &loseArt->transform(), {0.43f, 0.7f}, {0.57f, 0.86f}, "Sprites/Cross");
    UI::Title(w, "Title", &loseArt->transform(), {0.05f, 0.5f}, {0.95f, 0.64f}, "You lose")
        ->SetFontSize(UI::kBig);
    // The win and lose layouts each get a coin row of their own in the same place. The amount
    // label is returned without text, for the dialog to fill in.
    auto coins = [&w](eng::SceneObject* art) {
        eng::SceneObject* row =
            UI::Node(w, "Coins", &art->transform(), {0.2f, 0.34f}, {0.8f, 0.48f});
        UI::Icon(w, "Coin", &row->transform(), {0, 0.05f}, {0.25f, 0.95f}, "Sprites/Coin");
        return UI::Label(w, "Amount", &row->transform(), {0.28f, 0}, {1, 1}, UI::kBig,
                         pal::GoldDark, true);
    };
    dialog->winningsText = coins(winArt);
    dialog->loseMoneyText = coins(loseArt);
    auto* changer = root->AddComponent<GraphicChanger>();
    // Active stands for a win: the changer then shows the win layout and hides the lose one. The
    // two cover the same area of the card, so showing both would overprint them.
    changer->objectsOnWhenActive.push_back(winArt);
    changer->objectsOffWhenActive.push_back(loseArt);
    dialog->graphicChanger = changer;
    // Both buttons hang from the card itself, outside the win and lose layouts, so they serve
    // either result.
    dialog->replayButton = UI::MakeButton(w, "ReplayButton", &card->transform(), {0.06f, 0.07f},
                                          {0.44f, 0.27f}, "Sprites/ButtonSecondary", "Replay");
    dialog->closeButton = UI::MakeButton(w, "OkButton", &card->transform(), {0.5f, 0.07f},
                                         {0.94f, 0.27f}, "Sprites/ButtonPrimary", "OK");
    // The marker is a child of the root and not of the content group, since it has to stay visible
    // while that group is hidden for the replay.
    dialog->replayMarker = BuildReplayMarker(w, &root->transform());
    dialog->winClip = w.resources().Load<eng::AudioClip>("Audio/Win");
    dialog->loseClip = w.resources().Load<eng::AudioClip>("Audio/Lose");
    dialog->trophyClip = w.resources().Load<eng::AudioClip>("Audio/Trophy");
    return root;
}

}  // namespace

void RegisterScreenTemplates(eng::World& world) {
    RegisterCardTemplates(world);
    // The key is read from the dialog class, so the path it is registered under and the class's
    // own path can't drift apart.
    world.resources().RegisterTemplate(CountdownDialog::Path, BuildCountdown);
    world.resources().RegisterTemplate(RaceEndDialog::Path, BuildRaceEnd);
}

}  // namespace runmat::content
