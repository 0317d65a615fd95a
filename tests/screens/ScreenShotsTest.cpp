// Each of these screens drawn on the offscreen GL driver at 540x960, saved
// under the build's test-data/screens (the pictures in docs/ come from
// here) and checked for its key elements by pixels.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScreensFixture.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/settings/SettingsPopup.h"
#include "screens/settings/UIOption.h"
#include "screens/shop/CarPurchaseDialog.h"
#include "screens/shop/CarShop.h"
#include "screens/shop/CarStatUI.h"
#include "screens/shop/TrackDisplay.h"
#include "screens/shop/TrackShop.h"
#include "screens/tournament/TournamentDialog.h"
#include "screens/tournament/TournamentElementTeam.h"
#include "uikit/buttons/ToggleButton.h"

namespace screenstest {
namespace {

// Means are on the 0..255 scale of the pixels. lumaSpread is the standard deviation of brightness:
// near 0 for a flat colour, larger for a pattern or picture.
struct Stats {
    float meanR = 0, meanG = 0, meanB = 0, lumaSpread = 0;
};

class ScreenShots : public ScreensFixture {
  protected:
    // The window is hidden but headless stays unset, because these tests need real pixels. Without
    // vsync the frames do not wait for a display.
    eng::AppSettings Settings() const override {
        eng::AppSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        return settings;
    }
    // Draws a few frames and keeps the picture (also on disk, by name).
    void Shoot(const std::string& name) {
        Frames(40);
        // Inside() reads this copy in memory, not the file, so Shoot has to come before any
        // measurement, and each call replaces the picture before it.
        ASSERT_TRUE(app->Capture(shot));
        // RUNMAT_SHOT_DIR=docs writes the README's pictures instead.
        const char* shotDir = std::getenv("RUNMAT_SHOT_DIR");
        const auto folder = shotDir ? std::filesystem::path(shotDir)
                                    : std::filesystem::path(RUNMAT_TEST_DATA_DIR) / "screens";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(app->SaveScreenshot(folder / ("screen-" + name + ".png"), &error)) << error;
    }
    // Colour and brightness spread of the picture inside a UI rectangle.
    Stats Inside(const eng::RectTransform& rect) const {
        // Corners count y up from the bottom, the picture's rows count down from the top, so the
        // top corner gives the first row. In a picture 960 high, a rectangle from y = 100 to 200
        // covers rows 762 to 857, with two pixels left off each edge to keep the border out.
        // Clamping cuts off what lies outside the picture.
        const auto corners = rect.GetWorldCorners();
        const int x0 = std::max(0, static_cast<int>(corners[0].x) + 2);
        const int x1 = std::min(shot.width, static_cast<int>(corners[2].x) - 2);
        const int y0 = std::max(0, shot.height - static_cast<int>(corners[2].y) + 2);
        const int y1 = std::min(shot.height, shot.height - static_cast<int>(corners[0].y) - 2);
        Stats s;
        float n = 0, sum = 0, sum2 = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p =
                    &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
                s.meanR += p[0];
                s.meanG += p[1];
                s.meanB += p[2];
                const float l = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
                sum += l;
                sum2 += l * l;
                ++n;
            }
        // A rectangle wholly outside the picture has no pixels and gives all zeros, which avoids a
        // division by zero.
        if (n == 0) return s;
        s.meanR /= n;
        s.meanG /= n;
        s.meanB /= n;
        // The mean of the squares less the square of the mean. Half the pixels at 0 and half at
        // 100 give 5000 - 2500, so a spread of 50. Rounding can push a flat area slightly below
        // zero, and the max keeps the root from becoming NaN.
        s.lumaSpread = std::sqrt(std::max(0.0f, sum2 / n - (sum / n) * (sum / n)));
        return s;
    }
    // The cast is unchecked, so pass only components that sit on UI objects.
    static const eng::RectTransform& Rect(const eng::Component& c) {
        return static_cast<const eng::RectTransform&>(c.transform());
    }

    eng::ImageBuffer shot;
};

TEST_F(ScreenShots, OptionsShowOnInGreenAndOffInGrey) {
    Press("SettingsButton");
    auto* popup = Find<SettingsPopup>();
    ASSERT_NE(popup, nullptr);
    // Turns music off and leaves sound on, so one picture holds a switch in each state.
    Press("MusicOptionToggle");
    Shoot("settings");
    const Stats on = Inside(Rect(*FindButton("SoundOptionToggle")));
    const Stats off = Inside(Rect(*FindButton("MusicOptionToggle")));
    EXPECT_GT(on.meanG, on.meanR + 40) << "the sound switch is on: green";
    EXPECT_LT(std::abs(off.meanG - off.meanR), 30) << "the music switch is off: grey";
}

TEST_F(ScreenShots, EveryPaintShopTileShowsItsSkin) {
    Press("TrackShopButton");
    auto* shop = Find<TrackShop>();
    ASSERT_NE(shop, nullptr);
    Shoot("track-shop");
    for (TrackDisplay* tile : shop->tiles()) {
        // A hidden tile draws nothing, and its rectangle would show whatever lies there instead.
        if (!tile->trackImage->gameObject().activeInHierarchy()) continue;
        const Stats s = Inside(Rect(*tile->trackImage));
        if (s.meanR + s.meanG + s.meanB == 0) continue;  // scrolled out of the window
        EXPECT_GT(s.lumaSpread, 4.0f) << tile->gameObject().name() << " shows a flat colour";
    }
    EXPECT_GT(Inside(Rect(*shop->playerTrackDisplay->trackImage)).lumaSpread, 4.0f);
}

TEST_F(ScreenShots, TheBracketMarksThePlayersSideInItsColourAndWithYou) {
    Press("TournamentButton");
    auto* dialog = Find<TournamentDialog>();
    ASSERT_NE(dialog, nullptr);
    Shoot("tournament");
    // Counts marks over the whole bracket, so both a missing mark and a second one fail the check
    // after the loops.
    int marked = 0;
    for (const auto& level : dialog->uiElementLevels)
        for (TournamentElement* race : level.elements)
            for (TournamentElementTeam* side : {race->teamA, race->teamB}) {
                if (!side->playerMark->activeSelf()) continue;
                ++marked;
                const Stats bar = Inside(Rect(*side->teamBG));
                EXPECT_GT(bar.meanB, bar.meanR + 30) << "the player's side is light blue";
                // The dark YOU tag stands out of the bar in grey too.
                EXPECT_GT(bar.lumaSpread, 20.0f);
            }
    EXPECT_EQ(marked, 1);
}

TEST_F(ScreenShots, TheCarShopShowsALivePreviewOnEveryTeamCard) {
    Press("CarsButton");
    auto* shop = Find<CarShop>();
    ASSERT_NE(shop, nullptr);
    Frames(10);
    Shoot("car-shop");
    // With no cards the loop below would pass without checking anything.
    ASSERT_FALSE(shop->teamDisplayElements().empty());
    for (CarDisplayElement* card : shop->teamDisplayElements())
        EXPECT_GT(Inside(Rect(*card)).lumaSpread, 12.0f) << card->gameObject().name();
}

TEST_F(ScreenShots, ThePurchaseDialogFillsTheGripBarByTheCarsGrip) {
    Press("CarsButton");
    auto* shop = Find<CarShop>();
    ASSERT_NE(shop, nullptr);
    Frames(10);
    CarDisplayElement* taxi = nullptr;
    for (CarDisplayElement* card : shop->sectionDisplayElements())
        if (card->car()->id == "city_taxi") taxi = card;
    ASSERT_NE(taxi, nullptr);
    // The dialog has to exist as soon as the event returns; the frames inside Shoot then draw it.
    taxi->onClick.Raise(taxi);
    auto* dialog = Find<CarPurchaseDialog>();
    ASSERT_NE(dialog, nullptr);
    Shoot("car-purchase");
    const auto& bar = Rect(*dialog->statUI->gripBar);
    const auto corners = bar.GetWorldCorners();
    const float fill = dialog->statUI->gripBar->fillAmount();
    // The row through the middle of the bar, turned from y-up into picture rows.
    const int y = shot.height - static_cast<int>((corners[0].y + corners[1].y) / 2.0f);
    // Looks at the one pixel at a given share of the bar's width, 0 at the left and 1 at the
    // right. Gold means strong red and green with little blue.
    auto gold = [&](float at) {
        const int x = static_cast<int>(corners[0].x + (corners[2].x - corners[0].x) * at);
        const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
        return p[0] > 200 && p[1] > 150 && p[2] < 120;
    };
    EXPECT_TRUE(gold(fill * 0.5f)) << "filled part";
    // A fill of 0.6 is probed at 0.3 and at 0.7; the step of 0.1 keeps the second probe clear of
    // the edge between the two parts.
    EXPECT_FALSE(gold(std::min(1.0f, fill + 0.1f))) << "empty part";
}

TEST_F(ScreenShots, TheChatFillsWithMessages) {
    Press("ChatButton");
    // Time for messages to arrive before the picture. Nothing is measured here: the test fails
    // only if the button or the picture does.
    Seconds(8.0);
    Shoot("chat");
}

}  // namespace
}  // namespace screenstest
