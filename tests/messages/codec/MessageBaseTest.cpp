/*
 * Exercises the operations that message types share: encoding and decoding, merging, cloning,
 * equality and hashing. Most tests start from one densely filled save, which FilledSave builds
 * afresh on each call, so a changed message can be compared with a new, untouched one. Hex input
 * is decoded through ParseHex, and RoundTrip encodes a message and decodes the result. The Range
 * message stands in where a float field or a message of a different class is needed.
 */
#include "messages/codec/MessageBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "messages/MessageTestSupport.h"
#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

using test::ParseHex;
using test::RoundTrip;

PlayerSave FilledSave() {
    PlayerSave save;
    save.money = 320;
    save.roundNumber = 7;
    // Bit 40 lies beyond 32 bits, so narrowing xp anywhere on the way would give 0 and fail the
    // comparison.
    save.xp = 1LL << 40;
    save.track = "";
    save.ownedCars = {"a", "b"};
    save.teamCars = {"b"};
    save.username = "Ann";
    save.musicOn = true;
    save.lastVideoForCoinsTimes = {5, 6, 7};
    auto& tournament = save.tournamentInfo.emplace();
    TournamentRaceInfo final;
    final.nextRaceId = -1;
    final.TeamA = "You";
    final.TeamAIsPlayer = true;
    final.previousRaces = {1, 2};
    // The race's id is left unset. Decoding takes the key from the message itself, so the entry
    // must be stored under 0 to be found there again after a round trip.
    tournament.raceInfos.TryAdd(0, final);
    RaceReward reward;
    reward.id = 1;
    reward.reward = 40;
    tournament.raceRewards.TryAdd(1, reward);
    return save;
}

TEST(MessageBase, RoundTripsEveryKindOfField) {
    const PlayerSave save = FilledSave();
    const PlayerSave back = RoundTrip(save);
    EXPECT_EQ(back, save);
    ASSERT_TRUE(back.track.has_value());
    EXPECT_EQ(*back.track, "");
    EXPECT_EQ(back.tournamentInfo->raceInfos.Find(0)->nextRaceId, -1);
}

// Tag 32 is field 6 and 3A is field 7. A reader that takes a run of equal tags in one go must
// append when the field returns later, not start the list again.
TEST(MessageBase, ReadsInterleavedRepeatedRunsInStreamOrder) {
    // ownedCars "a", money 1, ownedCars "b", "c", teamCars "t", ownedCars "d"
    const PlayerSave save =
        ParseHex<PlayerSave>("32 01 61 08 01 32 01 62 32 01 63 3A 01 74 32 01 64");
    EXPECT_EQ(save.ownedCars, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(save.teamCars, (std::vector<std::string>{"t"}));
}

// The second tournamentInfo carries only a reward. That finished is still true afterwards shows
// that it was merged into the first one and did not replace it.
TEST(MessageBase, TakesTheLastScalarAndMergesARepeatedSubMessage) {
    // money 1, money 2; tournamentInfo {finished} then tournamentInfo {raceRewards {id 4}}
    const PlayerSave save = ParseHex<PlayerSave>("08 01 08 02 4A 02 08 01 4A 04 1A 02 08 04");
    EXPECT_EQ(save.money, 2);
    ASSERT_TRUE(save.tournamentInfo.has_value());
    EXPECT_TRUE(save.tournamentInfo->finished);
    EXPECT_TRUE(save.tournamentInfo->raceRewards.Contains(4));
}

TEST(MessageBase, MergeCopiesScalarsUnconditionallyAndCombinesCollections) {
    PlayerSave into = FilledSave();
    PlayerSave from;
    from.ownedCars = {"c"};
    from.tournamentInfo.emplace().finished = true;
    RaceReward reward;
    reward.id = 2;
    from.tournamentInfo->raceRewards.TryAdd(2, reward);

    into.MergeFrom(from);

    // An unset scalar in the source still overwrites: 320 becomes 0, and the name Ann becomes
    // absent.
    EXPECT_EQ(into.money, 0);
    EXPECT_FALSE(into.username.has_value());
    EXPECT_EQ(into.ownedCars, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(into.tournamentInfo->finished);
    // Reward 2 joins reward 1, while the race under key 0 survives because the source has no
    // races.
    EXPECT_EQ(into.tournamentInfo->raceRewards.size(), 2u);
    EXPECT_EQ(into.tournamentInfo->raceInfos.size(), 1u);
}

TEST(MessageBase, MergeOfNullDoesNothingAndOfAnotherClassFails) {
    PlayerSave save = FilledSave();
    // The cast picks the overload that takes a base class pointer, where the class can only be
    // checked at run time.
    save.MergeFrom(static_cast<const Message*>(nullptr));
    EXPECT_EQ(save, FilledSave());
    const Range range;
    EXPECT_THROW(save.MergeFrom(static_cast<const Message*>(&range)), std::invalid_argument);
}

// Source and target are the same vector here. Appending while walking it could use iterators that
// a reallocation has made invalid, or go on for ever; one doubling is the right result.
TEST(MessageBase, MergeIntoItselfDuplicatesLists) {
    PlayerSave save;
    save.ownedCars = {"a"};
    save.MergeFrom(save);
    EXPECT_EQ(save.ownedCars, (std::vector<std::string>{"a", "a"}));
}

TEST(MessageBase, ClonesAreDeepAndEqual) {
    const PlayerSave save = FilledSave();
    PlayerSave clone = save.Clone();
    EXPECT_EQ(clone, save);
    clone.tournamentInfo->raceInfos.Find(0)->TeamA = "Other";
    EXPECT_EQ(save.tournamentInfo->raceInfos.Find(0)->TeamA, "You");

    // The copy is held through the base class, so TypeName and Equals must still reach the
    // concrete type.
    const std::unique_ptr<Message> generic = save.CloneMessage();
    EXPECT_TRUE(generic->Equals(save));
    EXPECT_EQ(generic->TypeName(), "PlayerSave");
}

TEST(MessageBase, EqualityTellsAbsentFromEmptyAndIgnoresMapOrder) {
    PlayerSave absent;
    PlayerSave empty;
    empty.username = "";
    EXPECT_NE(absent, empty);
    EXPECT_FALSE(absent.Equals(static_cast<const Message&>(Range{})));

    TournamentInfo ab;
    TournamentInfo ba;
    RaceReward a;
    a.id = 1;
    RaceReward b;
    b.id = 2;
    ab.raceRewards.TryAdd(1, a);
    ab.raceRewards.TryAdd(2, b);
    ba.raceRewards.TryAdd(2, b);
    ba.raceRewards.TryAdd(1, a);
    EXPECT_EQ(ab, ba);
    // Equal messages must hash alike, so the hash of a map cannot depend on insertion order
    // either.
    EXPECT_EQ(ab.Hash(), ba.Hash());
}

// Plain float comparison says that NaN differs from itself, which would make a message unequal to
// its own copy.
TEST(MessageBase, FloatEqualityTreatsNaNAsEqualAndZerosAsEqual) {
    Range nan1;
    nan1.min = std::numeric_limits<float>::quiet_NaN();
    Range nan2 = nan1;
    EXPECT_EQ(nan1, nan2);
    EXPECT_EQ(nan1.Hash(), nan2.Hash());

    Range negativeZero;
    negativeZero.min = -0.0f;
    EXPECT_EQ(negativeZero, Range{});
    // The two zeros compare equal but have different bits, so hashing the raw bits would break the
    // match between equality and hash.
    EXPECT_EQ(negativeZero.Hash(), Range{}.Hash());
    const Range back = RoundTrip(negativeZero);
    // Negative zero is skipped on writing, so it comes back as the default positive zero.
    EXPECT_FALSE(std::signbit(back.min));
}

TEST(MessageBase, HashesDifferingMessagesDifferently) {
    PlayerSave one;
    one.money = 1;
    PlayerSave two;
    two.money = 2;
    EXPECT_NE(one.Hash(), two.Hash());
    EXPECT_EQ(FilledSave().Hash(), FilledSave().Hash());
}

}  // namespace
}  // namespace runmat
