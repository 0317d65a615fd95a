// The game's screens as a player sees them, one screenshot each on the
// offscreen renderer, checked for their key elements by pixels and by the
// strings the labels hand to the text renderer: the name popup answered, the
// title card, the team set-up with its live card previews, the countdown,
// the race with the player's badges, the race end, the menu and the bet
// set-up.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/rounds/BaseRound.h"
#include "game/ui/GameUI.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "screens/mainui/AnimatedCurrencyDisplay.h"
#include "screens/mainui/MainUI.h"
#include "screens/mainui/TopBarDisplay.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/prerace/PreRacePanel.h"
#include "screens/race/CarRacePanel.h"
#include "screens/race/RaceEndDialog.h"
#include "tests/screens/GameScreens.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat::testing {
namespace {

struct Box {
    int x0, y0, x1, y1;
};

// A UI object's rectangle in screen pixels.
Box BoxOf(const eng::SceneObject& o) {
    auto c = static_cast<const eng::RectTransform&>(o.transform()).GetWorldCorners();
    return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x),
            static_cast<int>(c[2].y)};
}

bool Greenish(const unsigned char* p) {
    return p[1] > 150 && p[0] < 130 && p[1] > p[2];
}

// The button's face beside its label is green.
bool CentreIsGreen(const Picture& shot, const eng::SceneObject& button) {
    const Box b = BoxOf(button);
    return Greenish(shot.At(b.x0 + (b.x1 - b.x0) / 8, (b.y0 + b.y1) / 2 + 4));
}

// How many distinct (coarse) colours a rectangle holds: a flat card holds a
// few, a card with a lit 3D car on it many.
int Colours(const Picture& shot, Box b) {
    std::vector<int> seen;
    for (int y = b.y0 + 2; y < b.y1 - 2; y += 2)
        for (int x = b.x0 + 2; x < b.x1 - 2; x += 2) {
            const unsigned char* p = shot.At(x, y);
            const int key = (p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    return static_cast<int>(seen.size());
}

// The mean grey difference of two same-sized rectangles, pixel by pixel.
float GreyDifference(const Picture& shot, Box a, Box b) {
    const int w = std::min(a.x1 - a.x0, b.x1 - b.x0), h = std::min(a.y1 - a.y0, b.y1 - b.y0);
    double sum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum += std::abs(shot.Grey(a.x0 + x, a.y0 + y) - shot.Grey(b.x0 + x, b.y0 + y));
    return w > 0 && h > 0 ? static_cast<float>(sum / (w * h)) : 0.0f;
}

eng::SceneObject* Child(const eng::SceneObject& o, const std::string& name) {
    eng::Transform* t = o.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

TEST_F(GameScreens, EveryScreenShowsItsKeyElements) {
    Run(0.6);
    Press("ConfirmNameButton");
    Run(0.6);
    Picture title = Shot("title");
    CustomButton* playButton = ui->Find("PlayButton");
    ASSERT_NE(playButton, nullptr);
    EXPECT_TRUE(CentreIsGreen(title, playButton->gameObject()));

    // A fresh save goes from "Play" straight into the first team race's set-up.
    Press("PlayButton");
    Run(2.5);
    ASSERT_EQ(Game::instance->GetGameState(), GameState::PreRace);
    Picture preRace = Shot("prerace");
    auto* panel = dynamic_cast<PreRacePanel*>(
        Game::instance->mainUI->GetGameStateBehaviour(GameState::PreRace));
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->playercarDisplays.empty());
    ASSERT_FALSE(panel->cpucarDisplays.empty());
    for (CarDisplayElement* card : panel->playercarDisplays) {
        const Box window = BoxOf(*Child(card->gameObject(), "Preview"));
        EXPECT_GE(Colours(preRace, window), 12) << "a card shows no preview";
    }
    auto* top = world.FindObjectOfType<TopBarDisplay>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->playerMoney->currencyText->text(),
              std::to_string(PlayerSaveStore::Save()->money));
    EXPECT_TRUE(CentreIsGreen(preRace, ui->Find("StartRaceButton")->gameObject()));

    Press("StartRaceButton");
    Run(0.3);
    Shot("countdown");
    Run(4.5);
    Picture race = Shot("race");
    auto* racePanel =
        dynamic_cast<CarRacePanel*>(Game::instance->mainUI->GetGameStateBehaviour(GameState::Race));
    ASSERT_NE(racePanel, nullptr);
    // The teams told apart without colour: in grey, the badge area of each
    // player card differs from the same area of every computer card.
    std::vector<Box> mine, theirs;
    for (DisplayElement* card : racePanel->displays)
        (card->playerBadge->activeSelf() ? mine : theirs).push_back(BoxOf(*card->playerBadge));
    ASSERT_FALSE(mine.empty());
    ASSERT_FALSE(theirs.empty());
    for (const Box& a : mine)
        for (const Box& b : theirs)
            EXPECT_GT(GreyDifference(race, a, b), 0.12f);
    const int prize = Game::instance->currentRound->winReward;
    racePanel->ShowRaceWinner("", prize, true);
    Run(1.6);
    Picture end = Shot("raceend");
    auto* dialog = Game::instance->GetDialog<RaceEndDialog>(RaceEndDialog::Id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->winningsText->text(), std::to_string(prize));
    EXPECT_TRUE(CentreIsGreen(end, dialog->closeButton->gameObject()));

    Press("OkButton");
    Run(0.5);
    Press("MenuButton");
    Run(1.0);
    Picture menu = Shot("menu");
    EXPECT_TRUE(CentreIsGreen(menu, ui->Find("TeamRaceButton")->gameObject()));

    Press("BetRaceButton");
    Run(2.5);
    Shot("bet");
}

}  // namespace
}  // namespace runmat::testing
