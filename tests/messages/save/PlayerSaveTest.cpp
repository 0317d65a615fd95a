/*
 * Pins the save format of PlayerSave: which fields are written, their exact bytes, and what is
 * read back when fields are absent, empty or repeated. Expected bytes are written as hex, and
 * FieldNumbersOf gives a coarser view when just the set and order of fields matter. The last test
 * covers the keyed maps inside TournamentInfo, whose keys live in the items themselves.
 */
#include "messages/save/PlayerSave.h"

#include <gtest/gtest.h>

#include "messages/MessageTestSupport.h"

namespace runmat {
namespace {

using test::EncodeHex;
using test::ParseHex;

std::vector<int> FieldNumbersOf(const Bytes& bytes) {
    // Walks top-level tags of a message whose fields are varints or length-delimited.
    std::vector<int> numbers;
    CodedInputStream input(bytes.data(), static_cast<int>(bytes.size()));
    // ReadTag returns 0 at the end of the input, which ends the loop.
    while (const std::uint32_t tag = input.ReadTag()) {
        // A tag holds the field number above three bits of wire type: 0x4A is 74, so field 9 with
        // wire type 2.
        numbers.push_back(static_cast<int>(tag >> 3));
        std::uint64_t value = 0;
        if ((tag & 7) == 0) {
            input.ReadVarint64(&value);
        } else {
            // The payload must be skipped whole, or its bytes would be read as further tags.
            int length = 0;
            input.ReadVarintSizeAsInt(&length);
            input.Skip(length);
        }
    }
    return numbers;
}

TEST(PlayerSave, WritesOnlyWhatANewSaveSets) {
    PlayerSave save;
    save.money = 100;
    save.ownedCars = {"starter"};
    save.teamCars = {"starter"};
    save.ownedTracks = {"Classic"};
    save.username = "Player";
    save.musicOn = true;
    save.soundOn = true;
    save.saveVersion = 1;
    // Eight fields are set and eight numbers come back in ascending order. A field left at its
    // default must not add a number.
    EXPECT_EQ(FieldNumbersOf(MessageWriter::ToBytes(save)),
              (std::vector<int>{1, 6, 7, 8, 10, 12, 13, 15}));
}

TEST(PlayerSave, WritesAFinalWaitingToStartWithoutIdLevelOrStatus) {
    PlayerSave save;
    TournamentRaceInfo final;
    final.previousRaces = {1};
    final.nextRaceId = -1;
    final.TeamA = "You";
    final.TeamAIsPlayer = true;
    final.TeamB = "Rust";
    save.tournamentInfo.emplace().raceInfos.TryAdd(0, final);

    // 4A 1C opens tournamentInfo with 28 bytes and 12 1A the race with 26. The -1 of nextRaceId is
    // sign-extended to 64 bits and so takes ten bytes, FF nine times and then 01. Id, level and
    // Status are zero and leave no trace.
    EXPECT_EQ(EncodeHex(save),
              "4A 1C 12 1A 18 01 20 FF FF FF FF FF FF FF FF FF 01 2A 03 59 6F 75 30 01 3A 04 52 75 "
              "73 74");
    const PlayerSave back = test::RoundTrip(save);
    // The id is not on the wire, so the race must be filed under the default key 0.
    const TournamentRaceInfo* race = back.tournamentInfo->raceInfos.Find(0);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->id, 0);
    EXPECT_EQ(race->level, 0);
    EXPECT_EQ(race->nextRaceId, -1);
    EXPECT_EQ(race->Status, TournamentRaceStatus::WaitingToStart);
}

TEST(PlayerSave, KeepsVideoTimesAsSeparateVarintsInOrder) {
    PlayerSave save;
    // The times are out of order, so sorting them while writing or reading would be noticed.
    save.lastVideoForCoinsTimes = {1700000300, 1700000100, 1700000200};
    const std::string hex = EncodeHex(save);
    EXPECT_EQ(FieldNumbersOf(MessageWriter::ToBytes(save)), (std::vector<int>{14, 14, 14}));
    EXPECT_EQ(ParseHex<PlayerSave>(hex).lastVideoForCoinsTimes, save.lastVideoForCoinsTimes);
}

// 52 is field 10 with wire type 2, and 00 is its length.
TEST(PlayerSave, ReadsAnEmptyUsernameAsEmptyNotAbsent) {
    const PlayerSave save = ParseHex<PlayerSave>("52 00");
    ASSERT_TRUE(save.username.has_value());
    EXPECT_EQ(*save.username, "");
}

TEST(PlayerSave, ReadsASaveWithoutVersionAsVersionZero) {
    EXPECT_EQ(ParseHex<PlayerSave>("08 05").saveVersion, 0);
}

TEST(PlayerSave, FailsOnTwoRacesOrRewardsWithOneId) {
    // Inside the 8 bytes of tournamentInfo stand two races, each 12 02 08 01, that both carry id
    // 1. The next line does the same with rewards of id 3.
    EXPECT_THROW(ParseHex<PlayerSave>("4A 08 12 02 08 01 12 02 08 01"), MessageKeyException);
    EXPECT_THROW(ParseHex<PlayerSave>("4A 08 1A 02 08 03 1A 02 08 03"), MessageKeyException);
}

TEST(PlayerSave, RefreshRekeysRacesAndRewards) {
    TournamentInfo info;
    TournamentRaceInfo race;
    race.id = 1;
    info.raceInfos.TryAdd(1, race);
    // The setter gets the item but not the map, so the lookup by 5 relies on the refresh that
    // follows.
    TournamentInfo::SetraceInfosItemKey(*info.raceInfos.Find(1), 5);
    info.RefreshraceInfosMap();
    EXPECT_EQ(TournamentInfo::GetraceInfosItemKey(*info.raceInfos.Find(5)), 5);

    RaceReward reward;
    reward.id = 2;
    info.raceRewards.TryAdd(2, reward);
    TournamentInfo::SetraceRewardsItemKey(*info.raceRewards.Find(2), 3);
    info.RefreshraceRewardsMap();
    EXPECT_EQ(TournamentInfo::GetraceRewardsItemKey(*info.raceRewards.Find(3)), 3);
}

}  // namespace
}  // namespace runmat
