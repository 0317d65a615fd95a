/*
 * Takes the player's save through launches, changes, writes and failures. StartServices loads the
 * file or creates a first-run save, a test changes the object behind Save(), and UpdateSaveOnDisk
 * writes it; Reset followed by StartServices plays the part of a new launch. A file that cannot be
 * read is renamed with a time stamp, and a failing write leaves the game running on the save in
 * memory. The tests tell these cases apart by the files in the folder, the logged errors and the
 * number of name popups.
 */
#include "player/PlayerSaveStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PlayerFixture.h"
#include "player/UsernamePrompt.h"
#include "support/LogCapture.h"
#include "uikit/dialogs/UIPopup.h"

namespace playertest {
namespace {

using testsupport::LogCapture;

// Being both a popup and a username prompt is what makes the service accept it; a plain UIPopup at
// the same path leads to a warning. The counter is shared by all instances.
class NamePopup : public UIPopup, public UsernamePrompt {
  public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

class SaveStoreTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The static count would otherwise carry over from the test before.
        NamePopup::inits = 0;
    }
    // A host whose dialog root opens a name popup, a plain popup or nothing at the name path.
    void AddNamePopup(bool asksName = true) {
        AddDialogRoot();
        world.resources().RegisterTemplate(
            UsernamePrompt::Path, [asksName](eng::World& w, eng::Transform* parent) {
                auto* o = w.CreateObjectWith<eng::RectTransform>("UsernamePopup", parent);
                if (asksName)
                    o->AddComponent<NamePopup>();
                else
                    o->AddComponent<UIPopup>();
                return o;
            });
    }
    NamePopup* OpenNamePopup() {
        // Takes the last popup found, or null if none is open.
        auto popups = world.FindObjectsOfType<NamePopup>();
        return popups.empty() ? nullptr : popups.back();
    }
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().starts_with("store.corrupt-")) out.push_back(e.path());
        }
        // A directory lists its entries in no fixed order. Sorted by name, stamps with the same
        // number of digits come out by time, and a name ending in "-1" follows the one without it.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::size_t Errors(const LogCapture& log) {
        return static_cast<std::size_t>(
            std::count_if(log.lines().begin(), log.lines().end(),
                          [](const auto& l) { return l.level >= eng::LogLevel::Error; }));
    }
};

// The expected cars and track are initialCars and defaultTrack from MakeConfig, so a change there
// has to be repeated here.
void ExpectFirstRunSave(const PlayerSave& save) {
    EXPECT_EQ(save.money, 100);
    EXPECT_EQ(save.ownedCars, (std::vector<std::string>{"Sedan", "Van"}));
    EXPECT_EQ(save.teamCars, (std::vector<std::string>{"Sedan", "Van"}));
    EXPECT_EQ(save.ownedTracks, std::vector<std::string>{"Classic"});
    EXPECT_EQ(save.username, "Player");
    EXPECT_TRUE(save.musicOn);
    EXPECT_TRUE(save.soundOn);
    EXPECT_EQ(save.saveVersion, 1);
    EXPECT_EQ(save.roundNumber, 0);
    EXPECT_FALSE(save.tournamentInfo);
}

TEST_F(SaveStoreTest, FirstLaunchCreatesTheFirstRunSaveAndTheDailyCoinsWriteIt) {
    EXPECT_FALSE(PlayerSaveStore::IsLoaded());
    EXPECT_EQ(PlayerSaveStore::SavePath(), StorePath());
    StartServices();
    ASSERT_TRUE(PlayerSaveStore::IsLoaded());
    ExpectFirstRunSave(*PlayerSaveStore::Save());
    EXPECT_FALSE(fs::exists(StorePath()));  // loading alone writes nothing

    PlayerService::TryGiveDailyCoins();
    // The first-run 100 plus the 50 daily coins of the configuration.
    EXPECT_EQ(PlayerSaveStore::Save()->money, 150);
    EXPECT_EQ(ReadStore(), *PlayerSaveStore::Save());
    // The temporary file must be gone once the write is complete.
    EXPECT_FALSE(fs::exists(folder / "store.tmp"));
}

TEST_F(SaveStoreTest, AWrittenSaveLoadsBackWithoutAskingForAName) {
    AddNamePopup();
    StartServices(&host);
    ASSERT_EQ(NamePopup::inits, 1);
    PlayerSave& save = *PlayerSaveStore::Save();
    save.money = 1234;
    save.roundNumber = 5;
    save.lastVideoForCoinsTimes = {kNow - 3, kNow - 2, kNow - 1};
    ASSERT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    // A copy, because save refers to the store's own object, which does not outlast the Reset
    // below.
    const PlayerSave written = save;

    PlayerSaveStore::Reset();
    StartServices(&host);
    EXPECT_EQ(*PlayerSaveStore::Save(), written);
    // Still 1 from the first launch: a save that was read from disk does not ask for a name.
    EXPECT_EQ(NamePopup::inits, 1);
}

// Each write replaces the file through a rename, so a new inode means it was written.
TEST_F(SaveStoreTest, AnUnchangedSaveIsNotWrittenAgain) {
    StartServices();
    ASSERT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    auto inode = [&] {
        // Should stat fail, the expectation reports it and the zeroed struct gives inode 0.
        struct stat info {};
        EXPECT_EQ(::stat(StorePath().c_str(), &info), 0);
        return info.st_ino;
    };
    const auto first = inode();
    EXPECT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    EXPECT_EQ(inode(), first);

    PlayerSaveStore::Reset();
    StartServices();
    // The store also knows after a fresh load that its contents match the file, so nothing is
    // written.
    EXPECT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    EXPECT_EQ(inode(), first);

    PlayerSaveStore::Save()->money += 5;
    EXPECT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    EXPECT_NE(inode(), first);
    EXPECT_EQ(ReadStore().money, PlayerSaveStore::Save()->money);
}

TEST_F(SaveStoreTest, SaveVersionIsNotCheckedOnLoad) {
    // One version below and one above the current 1. Both saves load exactly as written, with the
    // version left as it was and no first-run values mixed in.
    for (int version : {0, 7}) {
        PlayerSave old;
        old.money = 42;
        old.saveVersion = version;
        old.ownedCars = {"Jeep"};
        WriteStore(old);
        PlayerSaveStore::Reset();
        StartServices();
        EXPECT_EQ(*PlayerSaveStore::Save(), old) << "version " << version;
    }
}

TEST_F(SaveStoreTest, AnEmptyFileIsASaveWithEveryFieldAtItsDefault) {
    // A file of no bytes is valid and differs from a missing file: it gives a default PlayerSave,
    // not the first-run save with its 100 coins and two cars.
    WriteFile(StorePath(), {});
    StartServices();
    EXPECT_EQ(*PlayerSaveStore::Save(), PlayerSave{});
    EXPECT_TRUE(CorruptFiles().empty());
}

TEST_F(SaveStoreTest, AnUnreadableSaveIsMovedAsideNeverOverwritten) {
    PlayerSave good;
    // The name alone takes 60 bytes, so the first 20 bytes used below cannot hold the whole save.
    good.username = std::string(60, 'x');
    const Bytes whole = MessageWriter::ToBytes(good);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"truncated", Bytes(whole.begin(), whole.begin() + 20), false},
        {"garbled", {0x0f, 0xff, 0xff, 0x07, 0x01}, false},
        {"a folder", {}, true},
    };
    AddNamePopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so the cases share one stamp; a leftover from the previous case
        // would change both the count and the new name. An entry may be a folder, hence
        // remove_all.
        for (const auto& old : CorruptFiles())
            fs::remove_all(old);
        if (c.folder)
            fs::create_directory(StorePath());
        else
            WriteFile(StorePath(), c.bytes);
        PlayerSaveStore::Reset();
        NamePopup::inits = 0;
        LogCapture log;
        StartServices(&host);

        ExpectFirstRunSave(*PlayerSaveStore::Save());
        // Losing the old save counts as a first launch, so the name is asked for again.
        EXPECT_EQ(NamePopup::inits, 1);
        const auto moved = CorruptFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].filename(), "store.corrupt-" + std::to_string(kNow));
        EXPECT_TRUE(log.Contains(moved[0].string()));
        if (!c.folder) {
            EXPECT_EQ(ReadFile(moved[0]), c.bytes);
        }

        ASSERT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
        EXPECT_EQ(ReadStore(), *PlayerSaveStore::Save());
        // The new save is written beside the file that was moved aside, which stays where it is.
        EXPECT_EQ(CorruptFiles().size(), 1u);
        // Clears the place for the next case, as a folder cannot be created where a file still
        // stands.
        fs::remove(StorePath());
    }
}

TEST_F(SaveStoreTest, OnlyTheThreeNewestMovedAsideSavesAreKept) {
    LogCapture log;
    // The third and fourth come in the same second and must not replace each other.
    const std::vector<std::int64_t> seconds = {kNow, kNow + 10, kNow + 20, kNow + 20, kNow + 30};
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        eng::Clock::SetOverrideMillis(seconds[i] * 1000);
        // The second byte records the round, so the content 3 checked at the end proves that the
        // "-1" file is the fourth one.
        WriteFile(StorePath(), {0xff, static_cast<std::uint8_t>(i)});
        PlayerSaveStore::Reset();
        StartServices();
    }
    std::vector<std::string> names;
    for (const auto& p : CorruptFiles())
        names.push_back(p.filename().string());
    const std::string stamp = "store.corrupt-" + std::to_string(kNow + 20);
    EXPECT_EQ(names, (std::vector<std::string>{stamp, stamp + "-1",
                                               "store.corrupt-" + std::to_string(kNow + 30)}));
    EXPECT_EQ(ReadFile(folder / (stamp + "-1")), (std::vector<std::uint8_t>{0xff, 3}));
}

TEST_F(SaveStoreTest, AnUnusableFolderGivesOneErrorAndPlayOnInMemory) {
    const fs::path file = folder / "not-a-folder";
    WriteFile(file, {1, 2, 3});
    // The data folder is now a regular file, so nothing can be created beneath it.
    eng::Paths::SetPersistentDataPath(file);
    LogCapture log;
    StartServices();
    ExpectFirstRunSave(*PlayerSaveStore::Save());
    PlayerService::TryGiveDailyCoins();
    PlayerSaveStore::Save()->money += 5;
    EXPECT_FALSE(PlayerSaveStore::UpdateSaveOnDisk());
    EXPECT_FALSE(PlayerSaveStore::UpdateSaveOnDisk());
    // 100 at first run, 50 daily coins and the 5 added here: failed writes take nothing away from
    // the save in memory.
    EXPECT_EQ(PlayerSaveStore::Save()->money, 155);
    // The daily coins and both explicit calls fail to write, yet the cause is logged once.
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_EQ(ReadFile(file), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SaveStoreTest, AFailedWriteIsLoggedOncePerKindAndTheNextWriteCatchesUp) {
    StartServices();
    ASSERT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    const PlayerSave before = ReadStore();
    LogCapture log;
    // The temporary file cannot be created: a folder stands in its place.
    fs::create_directory(folder / "store.tmp");
    PlayerSaveStore::Save()->money = 1;
    EXPECT_FALSE(PlayerSaveStore::UpdateSaveOnDisk());
    PlayerSaveStore::Save()->money = 2;
    EXPECT_FALSE(PlayerSaveStore::UpdateSaveOnDisk());
    // The second failure of the same kind is not logged again, and the previous file stays intact.
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_EQ(ReadStore(), before);
    // The rename fails: a non-empty folder stands where the save goes.
    fs::remove(folder / "store.tmp");
    fs::remove(StorePath());
    fs::create_directories(StorePath() / "inside");
    PlayerSaveStore::Save()->money = 3;
    EXPECT_FALSE(PlayerSaveStore::UpdateSaveOnDisk());
    EXPECT_FALSE(PlayerSaveStore::UpdateSaveOnDisk());
    // A failed rename is a kind of its own and adds one error, again for two attempts.
    EXPECT_EQ(Errors(log), 2u);
    // A failed rename must not leave the temporary file behind.
    EXPECT_FALSE(fs::exists(folder / "store.tmp"));

    fs::remove_all(StorePath());
    PlayerSaveStore::Save()->money = 4;
    ASSERT_TRUE(PlayerSaveStore::UpdateSaveOnDisk());
    // The values 1 to 3 never reached the disk; the first write that works stores the current
    // state.
    EXPECT_EQ(ReadStore().money, 4);
}

TEST_F(SaveStoreTest, ChoosingANameWritesTheSaveEvenWhenNothingElseChanged) {
    AddNamePopup();
    StartServices(&host);
    NamePopup* popup = OpenNamePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(NamePopup::inits, 1);
    EXPECT_EQ(PlayerSaveStore::Save()->username, "Player");
    // Opening the popup writes nothing; the file appears when a name is chosen.
    EXPECT_FALSE(fs::exists(StorePath()));
    popup->NameChosen.Raise("Road Hogs");
    // Read right after Raise, so the handler must have updated both memory and disk by the time
    // Raise returns.
    EXPECT_EQ(PlayerSaveStore::Save()->username, "Road Hogs");
    EXPECT_EQ(ReadStore().username, "Road Hogs");
}

// With a template that is not a name popup, or none at all.
class WithoutNamePopupTest : public SaveStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WithoutNamePopupTest, TheTeamStaysPlayerAndAWarningSaysWhy) {
    // True registers a plain popup at the name path; false leaves that path without a template.
    // Both must end in the default name and a warning.
    if (GetParam())
        AddNamePopup(false);
    else
        AddDialogRoot();
    LogCapture log;
    StartServices(&host);
    EXPECT_EQ(PlayerSaveStore::Save()->username, "Player");
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const auto& l) { return l.level == eng::LogLevel::Warning; }));
}

INSTANTIATE_TEST_SUITE_P(PopupTemplate, WithoutNamePopupTest, ::testing::Bool());

TEST_F(SaveStoreTest, FirstRaceAndCarOwnershipFollowTheSave) {
    StartServices();
    // Zero and below count as the first race; from round 1 on it is over.
    const std::vector<std::pair<int, bool>> rounds = {{-1, true}, {0, true}, {1, false}};
    for (auto [round, first] : rounds) {
        PlayerSaveStore::Save()->roundNumber = round;
        EXPECT_EQ(PlayerSaveStore::IsFirstRace(), first) << round;
    }
    // Van is one of the initial cars in the first-run save, while Jeep exists as a preset but is
    // not owned.
    EXPECT_TRUE(PlayerSaveStore::OwnsCar(*config.carPresets.Find("Van")));
    EXPECT_FALSE(PlayerSaveStore::OwnsCar(*config.carPresets.Find("Jeep")));
}

}  // namespace
}  // namespace playertest
