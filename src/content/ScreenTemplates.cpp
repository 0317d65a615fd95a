#include "content/ScreenTemplates.h"

#include "content/Palette.h"
#include "content/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/race/CountdownDialog.h"
#include "screens/race/RaceEndDialog.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat::content {

namespace {

namespace pal = palette;
using UI = UiBuild;

eng::SceneObject* BuildCountdown(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "CountdownDialog", parent);
    auto* dialog = root->AddComponent<CountdownDialog>();
    dialog->numberText = UI::Label(w, "Number", &root->transform(), {0.2f, 0.45f}, {0.8f, 0.65f},
                                   200, pal::Gold, true);
    return root;
}

eng::SceneObject* BuildRaceEnd(eng::World& w, eng::Transform* parent) {
    eng::SceneObject* root = UI::Stretched(w, "RaceEndDialog", parent);
    UI::AddImage(w, root, nullptr, pal::Darkener);
    auto* dialog = root->AddComponent<RaceEndDialog>();
    eng::SceneObject* card = UI::Node(w, "Card", &root->transform(), {0.08f, 0.3f}, {0.92f, 0.66f});
    UI::AddImage(w, card, "Sprites/Panel", pal::White);
    dialog->titleText = UI::Label(w, "Title", &card->transform(), {0.05f, 0.66f}, {0.95f, 0.94f},
                                  110, pal::Ink, true);
    dialog->coinsText = UI::Label(w, "Coins", &card->transform(), {0.05f, 0.42f}, {0.95f, 0.64f},
                                  80, pal::GoldDark, true);
    dialog->continueButton = UI::MakeButton(w, "ContinueButton", &card->transform(), {0.15f, 0.07f},
                                            {0.85f, 0.35f}, "Sprites/ButtonPrimary", "Continue");
    dialog->continueButton->onClick.AddListener([dialog] { dialog->Close(); });
    return root;
}

}  // namespace

void RegisterScreenTemplates(eng::World& world) {
    world.resources().RegisterTemplate(CountdownDialog::Path, BuildCountdown);
    world.resources().RegisterTemplate(RaceEndDialog::Path, BuildRaceEnd);
}

}  // namespace runmat::content
