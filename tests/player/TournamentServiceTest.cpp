/*
 * Plays a seven-race knockout bracket through the tournament service and checks race states,
 * payouts, the cooldown and the saved result. SetUp starts the services with a recording host. A
 * test then opens a bracket with GetNewOrCurrentTournamentInfo, and Play takes the player's next
 * race from start to finish. The bracket lives in the player save, so Info and Race read it there
 * and are usable only once a bracket has been opened.
 */
#include "player/TournamentService.h"

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"

namespace playertest {
namespace {

using Status = TournamentRaceStatus;

class TournamentServiceTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartServices(&host);
    }
    // Looks the bracket up afresh on each call, so it follows a replacement. The save must hold a
    // bracket, since the pointer is dereferenced unchecked.
    TournamentInfo& Info() { return *PlayerSaveStore::Save()->tournamentInfo; }
    TournamentRaceInfo& Race(int id) { return *Info().raceInfos.Find(id); }
    // Plays the player's next race as the game would: start it, then finish it.
    int Play(bool won) {
        TournamentService::StartRaceAsTournament(TournamentService::GetNextRace());
        return TournamentService::FinishRaceAndUpdateTournamentInfo(won);
    }
    // Meant for decided races only: every status other than AWin is read as a win for TeamB. A
    // missing name becomes an empty string.
    static std::string Winner(const TournamentRaceInfo& race) {
        return (race.Status == Status::AWin ? race.TeamA : race.TeamB).value_or("");
    }
};

// The races form a tree rooted at the final, race 0, whose next race is -1. Race n is fed by races
// 2n+1 and 2n+2, so race 2 takes the winners of 5 and 6. Only level 2, the opening round, starts
// with teams and is ready to run; the other races wait for their feeders.
TEST_F(TournamentServiceTest, ANewBracketHasSevenRacesWithThePlayerInTheLast) {
    TournamentService::GetNewOrCurrentTournamentInfo();
    std::vector<int> ids, levels, next;
    for (const auto& race : Info().raceInfos.Values()) {
        ids.push_back(race.id);
        levels.push_back(race.level);
        next.push_back(race.nextRaceId);
        EXPECT_EQ(race.Status,
                  race.level == 2 ? Status::WaitingToStart : Status::WaitingOnPrevious);
        EXPECT_EQ(race.TeamA.has_value(), race.level == 2);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(next, (std::vector<int>{-1, 0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(Race(0).previousRaces, (std::vector<int>{1, 2}));
    EXPECT_EQ(Race(2).previousRaces, (std::vector<int>{5, 6}));
    EXPECT_EQ(Race(6).TeamA, "You");
    EXPECT_TRUE(Race(6).TeamAIsPlayer);
    EXPECT_FALSE(Race(6).TeamBIsPlayer);
    ASSERT_NE(TournamentService::GetNextRace(), nullptr);
    EXPECT_EQ(TournamentService::GetNextRace()->id, 6);
    // Opening a bracket changes only the save in memory; no file has been written yet.
    EXPECT_FALSE(fs::exists(StorePath()));
}

TEST_F(TournamentServiceTest, WinningTheFirstRoundAdvancesTheWholeLevelAndPays) {
    TournamentService::GetNewOrCurrentTournamentInfo();
    // Moving the clock by a minute tells the time of this race apart from the time the fixture
    // started with.
    eng::Clock::SetOverrideMillis((kNow + 60) * 1000);
    EXPECT_EQ(Play(true), 500);
    // Finishing the player's race also decides the other three of the level. Either side may win
    // those, so the test accepts both outcomes and follows the winners.
    for (int id : {3, 4, 5})
        EXPECT_TRUE(Race(id).Status == Status::AWin || Race(id).Status == Status::BWin) << id;
    EXPECT_EQ(Race(6).Status, Status::AWin);
    // Winners move up in race order and take the first empty slot: 3 and 4 become A and B of race
    // 1, while 5 takes A of race 2. The player, coming from race 6, therefore lands in TeamB.
    EXPECT_EQ(Race(1).TeamA, Winner(Race(3)));
    EXPECT_EQ(Race(1).TeamB, Winner(Race(4)));
    EXPECT_EQ(Race(2).TeamA, Winner(Race(5)));
    EXPECT_FALSE(Race(2).TeamAIsPlayer);
    EXPECT_EQ(Race(2).TeamB, "You");
    EXPECT_TRUE(Race(2).TeamBIsPlayer);
    EXPECT_EQ(Race(1).Status, Status::WaitingToStart);
    EXPECT_EQ(Race(2).Status, Status::WaitingToStart);
    ASSERT_EQ(Info().raceRewards.size(), 1u);
    EXPECT_EQ(Info().raceRewards.Find(6)->reward, 500);
    EXPECT_EQ(TournamentService::GetNextRace()->id, 2);
    EXPECT_FALSE(Info().finished);
    const PlayerSave& save = *PlayerSaveStore::Save();
    EXPECT_EQ(save.tournamentRaces, 1);
    EXPECT_EQ(save.lastTournamentRaceTime, kNow + 60);
    EXPECT_EQ(ReadStore(), save);
}

TEST_F(TournamentServiceTest, LosingEndsTheBracketAndTheNextOpeningBuildsANewOne) {
    TournamentInfo& first = TournamentService::GetNewOrCurrentTournamentInfo();
    // While the bracket is unfinished, opening it again returns the same object and progress is
    // kept.
    EXPECT_EQ(&TournamentService::GetNewOrCurrentTournamentInfo(), &first);
    EXPECT_EQ(Play(false), 0);
    EXPECT_TRUE(Info().finished);
    // A lost race keeps its waiting status, so the end of a bracket has to be read from the
    // finished flag and not from the race states.
    EXPECT_EQ(Race(6).Status, Status::WaitingToStart);
    EXPECT_TRUE(Info().raceRewards.empty());
    EXPECT_TRUE(ReadStore().tournamentInfo->finished);
    TournamentService::GetNewOrCurrentTournamentInfo();
    EXPECT_FALSE(Info().finished);
    EXPECT_EQ(TournamentService::GetNextRace()->id, 6);
}

TEST_F(TournamentServiceTest, TheFinalEndsTheBracketWithoutAPayoutWonOrLost) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        // Dropping the bracket gives the second pass a fresh one. The race counter lives outside
        // it and keeps running, hence the comparison with racesBefore.
        PlayerSaveStore::Save()->tournamentInfo.reset();
        TournamentService::GetNewOrCurrentTournamentInfo();
        const int racesBefore = PlayerSaveStore::Save()->tournamentRaces;
        EXPECT_EQ(Play(true), 500);
        EXPECT_EQ(Play(true), 500);
        // The player's path is race 6, then 2, then 0. The first two pay 500 each and leave a
        // reward entry; the final pays nothing and adds none.
        ASSERT_EQ(TournamentService::GetNextRace()->id, 0);
        EXPECT_EQ(Play(won), 0);
        EXPECT_TRUE(Info().finished);
        EXPECT_EQ(Race(0).Status, Status::WaitingToStart);
        EXPECT_EQ(Info().raceRewards.size(), 2u);
        EXPECT_EQ(PlayerSaveStore::Save()->tournamentRaces, racesBefore + 3);
    }
    EXPECT_EQ(host.startCalls, 6);
}

TEST_F(TournamentServiceTest, CooldownCountsFromTheLastRaceAndShowsTheTimeLeft) {
    EXPECT_TRUE(TournamentService::CanRace());  // never raced
    struct Case {
        int delayH;
        std::int64_t agoSeconds;
        bool canRace;
        const char* remaining;
    };
    // With a delay of 30 hours and a race one hour ago, 29 hours remain and show as "05:00:00", as
    // the hours leave out whole days. Racing is allowed only strictly after the delay: 7200
    // seconds is still too early for 2 hours, 7201 is enough.
    for (const Case& c : {Case{2, 5400, false, "00:30:00"}, Case{30, 3600, false, "05:00:00"},
                          Case{2, 7200, false, "00:00:00"}, Case{2, 7201, true, "00:00:01"}}) {
        config.root->tournamentRaceDelayH = c.delayH;
        PlayerSaveStore::Save()->lastTournamentRaceTime = kNow - c.agoSeconds;
        EXPECT_EQ(TournamentService::CanRace(), c.canRace) << c.remaining;
        EXPECT_EQ(TournamentService::GetNextRaceTime(), kNow - c.agoSeconds + c.delayH * 3600);
        EXPECT_EQ(
            TournamentService::GetCooldownRemainingString(TournamentService::GetNextRaceTime()),
            c.remaining);
    }
}

TEST_F(TournamentServiceTest, TeamNamesFillTheFirstEmptySlot) {
    TournamentRaceInfo race = TournamentService::GetNewRaceInfo(9, 1);
    EXPECT_EQ(race.nextRaceId, -1);
    EXPECT_EQ(race.Status, Status::WaitingOnPrevious);
    TournamentService::AddTeamName(race, "Owls", false);
    TournamentService::AddTeamName(race, "You", true);
    // Both slots are taken by now, so this third name is ignored and the earlier two stay.
    TournamentService::AddTeamName(race, "Foxes", false);
    EXPECT_EQ(race.TeamA, "Owls");
    EXPECT_FALSE(race.TeamAIsPlayer);
    EXPECT_EQ(race.TeamB, "You");
    EXPECT_TRUE(race.TeamBIsPlayer);
}

TEST_F(TournamentServiceTest, FinishingWithoutATournamentRaceChangesNothing) {
    TournamentService::GetNewOrCurrentTournamentInfo();
    const PlayerSave before = *PlayerSaveStore::Save();
    testsupport::LogCapture log;
    // A null race still reaches the host's start call, but leaves no tournament race to finish.
    // The finish then returns 0 and the save stays equal to the copy taken before.
    TournamentService::StartRaceAsTournament(nullptr);
    EXPECT_EQ(host.startCalls, 1);
    EXPECT_EQ(TournamentService::FinishRaceAndUpdateTournamentInfo(true), 0);
    EXPECT_EQ(*PlayerSaveStore::Save(), before);
}

}  // namespace
}  // namespace playertest
