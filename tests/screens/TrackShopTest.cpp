// The paint shop: owned tracks go on the belt at once, others are bought
// with coins or unlocked by a video, and only a second press puts them on.

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "player/PlayerService.h"
#include "race/belt/Runmat.h"
#include "screens/ScreensFixture.h"
#include "screens/shop/TrackDisplay.h"
#include "screens/shop/TrackShop.h"
#include "uikit/buttons/CustomButton.h"

namespace screenstest {
namespace {

// Checks the paint shop by pressing its tiles and comparing what the shop shows, what the belt
// wears and what the save holds. Coins are set through the save in memory, while ownership is read
// from the save on disk, so a purchase counts only once it has been stored. Buying and putting on
// are separate presses, which is why the tests note the belt skin before a purchase and compare it
// afterwards.
class TrackShopScreen : public ScreensFixture {
  protected:
    TrackShop* Open() {
        Press("TrackShopButton");
        return Find<TrackShop>();
    }
    // The name must be one that is configured, because the search result is dereferenced directly.
    const ConfigTrack& Track(const std::string& name) const {
        const auto& tracks = game->config.root->tracks;
        return *std::find_if(tracks.begin(), tracks.end(),
                             [&](const ConfigTrack& t) { return t.name == name; });
    }
    // Holding the shared pointer keeps the old texture alive, so a later comparison cannot match a
    // new texture that happens to reuse its address.
    std::shared_ptr<eng::Texture> BeltSkin() const {
        return game->runmat->meshRenderer->material().mainTexture;
    }
    // Presses the tile of the named track.
    void PressTrack(const std::string& name) {
        TrackShop* shop = Find<TrackShop>();
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(shop, nullptr);
        for (TrackDisplay* tile : shop->tiles())
            if (tile->nameText->text() == name) {
                // The click event is raised directly instead of through Press, so the tile is
                // first checked to be pressable.
                ASSERT_TRUE(tile->button->interactable());
                tile->button->onClick.Invoke();
                Frames(2);
                return;
            }
        FAIL() << "no tile for " << name;
    }
    bool Owns(const std::string& name) const {
        const auto& owned = SavedOnDisk().ownedTracks;
        return std::find(owned.begin(), owned.end(), name) != owned.end();
    }
};

TEST_F(TrackShopScreen, ShowsEveryConfiguredTrackWithTheOneInUse) {
    TrackShop* shop = Open();
    ASSERT_NE(shop, nullptr);
    const auto& tracks = game->config.root->tracks;
    // The sizes must match before the loop uses one index for both lists. The loop then also fixes
    // the tile order to the configured order.
    ASSERT_EQ(shop->tiles().size(), tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_EQ(shop->tiles()[i]->nameText->text(), *tracks[i].name);
        EXPECT_EQ(shop->tiles()[i]->owned(), *tracks[i].name == "Classic") << *tracks[i].name;
        EXPECT_EQ(shop->tiles()[i]->trackImage->texture(),
                  PlayerService::GetTrack(*tracks[i].name));
    }
    EXPECT_EQ(shop->playerTrackDisplay->trackImage->texture(), PlayerService::GetTrack("Classic"));
}

TEST_F(TrackShopScreen, ACoinTrackIsBoughtThenPutOnTheBeltByASecondPress) {
    const ConfigTrack& desert = Track("Desert");
    // A positive cost keeps cost - 1 from going below zero and makes the first press a real
    // refusal.
    ASSERT_GT(desert.cost, 0);
    Save().money = desert.cost - 1;
    ASSERT_NE(Open(), nullptr);
    PressTrack("Desert");
    EXPECT_FALSE(Owns("Desert")) << "too few coins buy nothing";
    EXPECT_EQ(Save().money, desert.cost - 1);

    // Five coins more than the price must leave exactly 5, which shows that the full cost was
    // taken once.
    Save().money = desert.cost + 5;
    const auto skinBefore = BeltSkin();
    PressTrack("Desert");
    EXPECT_TRUE(Owns("Desert"));
    EXPECT_EQ(SavedOnDisk().money, 5);
    EXPECT_EQ(BeltSkin(), skinBefore) << "buying does not change the belt";
    // A save with no track stored counts as Classic here.
    EXPECT_NE(SavedOnDisk().track.value_or("Classic"), "Desert");

    PressTrack("Desert");
    EXPECT_EQ(BeltSkin(), PlayerService::GetTrack("Desert"));
    EXPECT_EQ(SavedOnDisk().track, "Desert");
    EXPECT_EQ(Find<TrackShop>()->playerTrackDisplay->trackImage->texture(),
              PlayerService::GetTrack("Desert"));
    // Still 5 coins, so putting on an owned track is not charged again.
    EXPECT_EQ(SavedOnDisk().money, 5);
}

TEST_F(TrackShopScreen, AVideoTrackIsOwnedOnlyAfterTheWholeAdvert) {
    ASSERT_TRUE(Track("Snow").buyWithVideoAd);
    ASSERT_NE(Open(), nullptr);
    const auto skinBefore = BeltSkin();
    PressTrack("Snow");
    Seconds(17.0);
    EXPECT_TRUE(Owns("Snow"));
    EXPECT_EQ(BeltSkin(), skinBefore);
    // Tiles follow the configured order, so index 2 relies on Snow being the third track.
    EXPECT_TRUE(Find<TrackShop>()->tiles()[2]->owned());
}

TEST_F(TrackShopScreen, ThePaintShopClosesOnItsButtonAndTheMenuComesBack) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(FindButton("TeamRaceButton"), nullptr) << "the shop covers the menu";
    Press("TrackShopCloseButton");
    Frames(30);
    EXPECT_EQ(Find<TrackShop>(), nullptr);
    EXPECT_NE(FindButton("TeamRaceButton"), nullptr);
}

}  // namespace
}  // namespace screenstest
