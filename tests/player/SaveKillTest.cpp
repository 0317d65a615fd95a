// A child process writes ever-new saves in a loop while the parent kills it
// with SIGKILL at random moments; after every kill the file must hold a whole
// save: the last one the child reported complete, or the one it had begun.
// RUNMAT_SAVE_KILLS sets the number of kills (200 by default).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "PlayerFixture.h"

namespace playertest {
namespace {

enum Report : std::int64_t { Begun = 1, Done = 2 };

// Save n: every field moves with n, and the message grows and shrinks with it.
PlayerSave SaveNumber(std::int64_t n) {
    PlayerSave save;
    save.money = static_cast<std::int32_t>(n);
    save.xp = n * 7;
    save.roundNumber = static_cast<std::int32_t>(n % 1000);
    save.username = "kill-" + std::string(static_cast<std::size_t>(n % 97), 'k');
    for (std::int64_t i = 0; i < n % 23; ++i)
        save.ownedCars.push_back("car-" + std::to_string(n + i));
    save.lastVideoForCoinsTimes = {n, n + 1, n + 2};
    save.saveVersion = PlayerSaveStore::SaveVersion;
    return save;
}

[[noreturn]] void WriteSavesForever(int reports, std::int64_t first) {
    for (std::int64_t n = first;; ++n) {
        std::int64_t record[2] = {Begun, n};
        if (::write(reports, record, sizeof record) != sizeof record) ::_exit(2);
        PlayerSaveStore::SetSave(std::make_unique<PlayerSave>(SaveNumber(n)));
        if (!PlayerSaveStore::UpdateSaveOnDisk()) ::_exit(3);
        record[0] = Done;
        if (::write(reports, record, sizeof record) != sizeof record) ::_exit(2);
    }
}

bool ReadRecord(int fd, std::int64_t (&record)[2]) {
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(record);
    while (got < sizeof record) {
        const ssize_t n = ::read(fd, bytes + got, sizeof record - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

int Kills() {
    const char* text = std::getenv("RUNMAT_SAVE_KILLS");
    const int kills = text ? std::atoi(text) : 200;
    return kills > 0 ? kills : 200;
}

class SaveKillTest : public PlayerFixture {};

TEST_F(SaveKillTest, TheStoreHoldsAWholeSaveAfterEveryKill) {
    PlayerSaveStore::Init(config, nullptr);
    ASSERT_EQ(PlayerSaveStore::SavePath(), StorePath());
    std::mt19937 random(20261224);
    std::int64_t lastDone = 0;
    std::int64_t lastBegun = 0;
    int failures = 0;
    const int kills = Kills();
    for (int kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteSavesForever(pipeFds[1], lastBegun + 1);
        }
        ::close(pipeFds[1]);
        // Wait for a few whole saves, then let the child run on for a random stretch.
        std::int64_t record[2];
        for (int done = 0, want = std::uniform_int_distribution(1, 6)(random); done < want;) {
            ASSERT_TRUE(ReadRecord(pipeFds[0], record)) << "the child stopped writing";
            if (record[0] == Done) ++done, lastDone = record[1];
            if (record[0] == Begun) lastBegun = record[1];
        }
        for (volatile int spin = std::uniform_int_distribution(0, 400000)(random); spin > 0;)
            spin = spin - 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;
        while (ReadRecord(pipeFds[0], record)) {
            (record[0] == Done ? lastDone : lastBegun) = record[1];
        }
        ::close(pipeFds[0]);

        PlayerSave onDisk;
        try {
            onDisk = ReadStore();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "kill " << kill << ": the store does not decode: " << e.what();
            ++failures;
            continue;
        }
        const bool whole = onDisk == SaveNumber(lastDone) || onDisk == SaveNumber(lastBegun);
        if (!whole) {
            ADD_FAILURE() << "kill " << kill << ": the store holds save " << onDisk.money
                          << ", not " << lastDone << " (reported) or " << lastBegun << " (begun)";
            ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
    std::cout << kills << " kills, " << failures << " failures, " << lastDone
              << " saves completed\n";
}

}  // namespace
}  // namespace playertest
