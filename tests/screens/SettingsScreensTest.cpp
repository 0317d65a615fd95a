// The options popup, the team-name popup, the free-coins button and the chat.

#include <fmt/format.h>

#include <regex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/settings/FakeChatElement.h"
#include "screens/settings/FakeChatUI.h"
#include "screens/settings/FreeCoinsButton.h"
#include "screens/settings/SettingsPopup.h"
#include "screens/settings/UIOption.h"
#include "uikit/audio/MusicPlayer.h"
#include "uikit/buttons/SpriteOverrider.h"
#include "uikit/buttons/ToggleButton.h"

namespace screenstest {
namespace {

// Presses the real buttons of the options popup, the name popup, the free-coins button and the
// chat, and compares the result in up to three places: the live game objects, the save in memory
// and the save read back from disk. The disk check shows that a change was written at once and not
// just kept in memory. NameEntry leaves the name popup up for its tests, while FreeCoins sets
// advert times relative to the fixture's fixed clock. Popups are looked up again after closing,
// since a closed one is destroyed.
class SettingsScreens : public ScreensFixture {
  protected:
    // A failed ASSERT inside Press returns from Press alone, so this goes on and can return
    // nullptr; callers assert the result before using it.
    SettingsPopup* OpenSettings() {
        Press("SettingsButton");
        return Find<SettingsPopup>();
    }
    float SoundsDb() const {
        float db = 0.0f;
        game->audioMixer->GetFloat("SoundsVolume", db);
        return db;
    }
};

TEST_F(SettingsScreens, SoundOffSilencesTheEffectsAtOnceAndHoldsInTheSave) {
    ASSERT_TRUE(Save().soundOn);
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->soundOption->state());
    // Press runs two frames after the click, so "at once" here means within those two frames.
    Press("SoundOptionToggle");
    EXPECT_FALSE(popup->soundOption->state());
    // The level is in decibels: 0 leaves the sound as it is, and -80 scales its amplitude to
    // 0.0001, which is silence in practice.
    EXPECT_LE(SoundsDb(), -80.0f);
    EXPECT_FALSE(SavedOnDisk().soundOn);
    EXPECT_TRUE(popup->soundOption->iconOverrider->useOverrideSprite());
    Press("SettingsCloseButton");
    // Half a second for the popup to close. Find passes over objects already marked for
    // destruction, so nullptr means closed or on its way out.
    Frames(30);
    EXPECT_EQ(Find<SettingsPopup>(), nullptr);

    popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->soundOption->state()) << "a fresh popup shows the saved state";
    Press("SoundOptionToggle");
    EXPECT_EQ(SoundsDb(), 0.0f);
    EXPECT_TRUE(SavedOnDisk().soundOn);
}

TEST_F(SettingsScreens, MusicOffStopsTheMusicAtOnceAndOnTurnsItBackOn) {
    MusicPlayer& music = *game->musicPlayer;
    ASSERT_TRUE(Save().musicOn);
    // Any clip does as the loop.
    music.gameMusicClip = world.resources().Load<eng::AudioClip>("Audio/Hit");
    ASSERT_NE(music.gameMusicClip, nullptr);
    music.PlayGameMusic();
    // Without music playing first, the check after the toggle would pass for no reason.
    ASSERT_TRUE(music.IsPlaying(music.gameMusicClip));
    ASSERT_NE(OpenSettings(), nullptr);
    Press("MusicOptionToggle");
    EXPECT_FALSE(music.IsPlaying(music.gameMusicClip));
    EXPECT_FALSE(SavedOnDisk().musicOn);
    // The popup is still open, so this is the same toggle pressed again. The test does not call
    // PlayGameMusic a second time: the toggle has to restart the loop itself.
    Press("MusicOptionToggle");
    EXPECT_TRUE(music.IsPlaying(music.gameMusicClip));
    EXPECT_TRUE(SavedOnDisk().musicOn);
}

TEST_F(SettingsScreens, TheOptionsPopupHasNoOtherWayOut) {
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->HasCloseButton());
    EXPECT_FALSE(popup->CloseOnClickBehindPopup());
    EXPECT_EQ(popup->GetTitleText(), "Options");
}

// A fixture that leaves the first start's team-name popup up.
class NameEntry : public SettingsScreens {
  protected:
    // The base SetUp asks this and returns early on false, before it confirms the popup and runs
    // its last 30 frames. NameEntry::SetUp runs those frames itself.
    bool AnswerNamePopup() const override { return false; }
    void SetUp() override {
        SettingsScreens::SetUp();
        Frames(30);
        popup = Find<UsernamePopup>();
        ASSERT_NE(popup, nullptr);
    }
    // Valid until the popup closes; after a confirmed name, look it up again with Find.
    UsernamePopup* popup = nullptr;
};

TEST_F(NameEntry, ProposesPlayerAndFourDigitsAndSavesTheConfirmedName) {
    const std::string proposed = popup->nameField->text();
    // regex_match has to fit the whole text: "player-0042" passes, "player-123" and "player-00421"
    // do not.
    EXPECT_TRUE(std::regex_match(proposed, std::regex("player-[0-9]{4}"))) << proposed;
    EXPECT_EQ(popup->GetTitleText(), "TEAM NAME");
    EXPECT_FALSE(popup->HasCloseButton());
    EXPECT_FALSE(popup->CloseOnClickBehindPopup());
    popup->nameField->SetText("Belt Bandits");
    Press("ConfirmNameButton");
    Frames(30);
    EXPECT_EQ(Find<UsernamePopup>(), nullptr);
    EXPECT_EQ(SavedOnDisk().username, "Belt Bandits");
}

TEST_F(NameEntry, AnEmptyFieldCannotBeConfirmed) {
    popup->nameField->SetText("");
    // The button gets one frame to follow the new text before its state is read.
    Frames(1);
    EXPECT_FALSE(FindButton("ConfirmNameButton")->interactable());
    // Calling Confirm directly goes around the disabled button, so the refusal has to be in
    // Confirm as well.
    EXPECT_FALSE(popup->Confirm());
    popup->nameField->SetText("Zed");
    Frames(1);
    EXPECT_TRUE(FindButton("ConfirmNameButton")->interactable());
}

TEST_F(NameEntry, RefusesWithAMessageWhatTheFieldCannotTake) {
    struct Case {
        std::string name;
        std::string message;
    };
    // An empty message means the name is accepted. Spaces alone count as no name. "tab\there" is
    // "tab", a tab character and "here", so it is refused for the control character, not for its
    // letters.
    const Case cases[] = {
        {"", "Please enter a name"},
        {"   ", "Please enter a name"},
        {std::string(UsernamePopup::maxNameLength + 1, 'a'), "Use at most 20 characters"},
        {"tab\there", "Use letters, digits and spaces only"},
        {"bell\x07", "Use letters, digits and spaces only"},
        {"Zed 99", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsernamePopup::Problem(c.name), c.message) << c.name;
    // The field itself cuts what is typed or pasted to its limit and drops
    // control characters.
    popup->nameField->SetText(std::string(30, 'b') + "\n");
    EXPECT_EQ(popup->nameField->text(), std::string(UsernamePopup::maxNameLength, 'b'));
    // Puts blanks into the field without the change notification, so Confirm has to judge the text
    // as it stands at that moment.
    popup->nameField->SetTextWithoutNotify("   ");
    EXPECT_FALSE(popup->Confirm());
    EXPECT_EQ(popup->messageText->text(), "Please enter a name");
    Frames(30);
    EXPECT_NE(Find<UsernamePopup>(), nullptr);
}

class FreeCoins : public SettingsScreens {
  protected:
    FreeCoinsButton& Button() { return *Find<FreeCoinsButton>(); }
    const RootConfig& root() const { return *game->config.root; }
};

TEST_F(FreeCoins, ThreeAdvertsInTheWindowDisableTheButtonUntilTheOldestHourRunsOut) {
    // The times below are chosen for a limit of 3 adverts in 4 hours. If the configuration
    // changes, the test stops here instead of failing on the button.
    ASSERT_EQ(root().maxCooldownsVideoForCoins, 3);
    ASSERT_EQ(root().cooldownVideoForCoinsH, 4);
    // The three times are 3, 2 and 1 hours old, all inside the 4-hour window, so the limit of 3 is
    // reached and the button is disabled.
    Save().lastVideoForCoinsTimes = {kNow - 3 * 3600, kNow - 2 * 3600, kNow - 3600};
    Button().UpdateFreeCoinsBtn();
    EXPECT_FALSE(Button().freeCoinsButton->interactable());
    EXPECT_EQ(Button().freeCoinsButton->buttonLabel()->text(), "Get More Free Coins in:\n3H");
}

TEST_F(FreeCoins, AnAdvertOlderThanTheWindowIsDroppedAndFreesTheButton) {
    Save().lastVideoForCoinsTimes = {kNow - 5 * 3600, kNow - 2 * 3600, kNow - 3600};
    // The update also trims the saved list: 5 hours is past the 4-hour window, so that entry goes,
    // and the two left are below the limit of 3.
    Button().UpdateFreeCoinsBtn();
    EXPECT_EQ(Save().lastVideoForCoinsTimes,
              (std::vector<std::int64_t>{kNow - 2 * 3600, kNow - 3600}));
    EXPECT_TRUE(Button().freeCoinsButton->interactable());
    EXPECT_EQ(Button().freeCoinsButton->buttonLabel()->text(), "Free Coins");
}

TEST_F(FreeCoins, AWatchedAdvertPaysTheCoinsAndIsCounted) {
    const int before = Save().money;
    Press("FreeCoinsButton");
    // 17 s is 1020 frames of 1/60 s, enough for the advert to run to its end and pay. The
    // overridden clock stands still meanwhile, which is why the recorded time is exactly kNow.
    Seconds(17.0);
    EXPECT_EQ(Save().money, before + root().coinAmountVideoForCoins);
    EXPECT_EQ(SavedOnDisk().money, before + root().coinAmountVideoForCoins);
    EXPECT_EQ(Save().lastVideoForCoinsTimes, (std::vector<std::int64_t>{kNow}));
}

TEST_F(SettingsScreens, ChatRowsPushedAboveTheWindowAreReusedNotMade) {
    Press("ChatButton");
    auto* chat = Find<FakeChatUI>();
    ASSERT_NE(chat, nullptr);
    // With its own posting off, the rows come from the calls below and can be counted against
    // them.
    chat->SetEnabled(false);  // posts only when told
    int posts = 0;
    // Posts until the first row is pushed out into the pool. The limit of 40 ends the loop if that
    // never happens.
    while (chat->pooledCount() == 0 && posts < 40) {
        chat->PostMessage();
        ++posts;
    }
    ASSERT_EQ(chat->pooledCount(), 1u) << "no row ever left the window";
    const std::size_t made = chat->allElements().size();
    // Up to here the pool was empty at each post, so each one made a new row. If the ninth post
    // pushes the first row out, nine rows exist, and the tenth post must still leave nine.
    EXPECT_EQ(made, static_cast<std::size_t>(posts));
    chat->PostMessage();
    EXPECT_EQ(chat->allElements().size(), made) << "the recycled row is used again";
    for (FakeChatElement* row : chat->allElements()) {
        // allElements also holds rows resting in the pool; these are inactive and their text does
        // not matter.
        if (!row->gameObject().activeSelf()) continue;
        EXPECT_FALSE(row->messageText->text().empty());
    }
}

}  // namespace
}  // namespace screenstest
