// The save store's UpdateSaveOnDisk on a full save (every list filled, a whole
// tournament bracket) against the bare minimum a crash-safe write needs: the
// same encoded bytes written to a temporary file in the same folder, fsync'd
// and renamed over the file. The store also encodes the save and fsyncs the
// folder, so the ratio is the cost of those two over the bare write; a third
// run adds the folder's fsync to the bare write, to show what that step costs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Paths.h"
#include "messages/codec/MessageWriter.h"
#include "player/PlayerSaveStore.h"

namespace runmat {
namespace {

namespace fs = std::filesystem;

PlayerSave FullSave() {
    PlayerSave save;
    save.money = 123456;
    save.roundNumber = 4321;
    save.xp = 987654;
    save.track = "Neon";
    save.lastTournamentRaceTime = 1798106400;
    for (int i = 0; i < 40; ++i)
        save.ownedCars.push_back("car-preset-" + std::to_string(i));
    save.teamCars.assign(save.ownedCars.begin(), save.ownedCars.begin() + 4);
    for (int i = 0; i < 12; ++i)
        save.ownedTracks.push_back("track-" + std::to_string(i));
    TournamentInfo info;
    for (int id = 0; id < 7; ++id) {
        TournamentRaceInfo race;
        race.id = id;
        race.level = id == 0 ? 0 : id < 3 ? 1 : 2;
        race.nextRaceId = id == 0 ? -1 : (id - 1) / 2;
        race.TeamA = "Team " + std::to_string(id);
        race.TeamB = "Team " + std::to_string(id + 7);
        race.Status = TournamentRaceStatus::AWin;
        info.raceInfos.TryAdd(id, race);
        RaceReward reward;
        reward.id = id;
        reward.reward = 500;
        info.raceRewards.TryAdd(id, reward);
    }
    save.tournamentInfo = info;
    save.username = "The Long Team Name Of A Player";
    save.lastDailyCoinsTime = 1798106400;
    save.musicOn = save.soundOn = true;
    for (int i = 0; i < 10; ++i)
        save.lastVideoForCoinsTimes.push_back(1798106400 + i);
    save.saveVersion = PlayerSaveStore::SaveVersion;
    save.tournamentRaces = 77;
    return save;
}

fs::path Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::current_path() / "runmat-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no bench folder");
        return fs::path(pattern);
    }();
    return folder;
}

void BM_UpdateSaveOnDisk(benchmark::State& state) {
    eng::Paths::SetPersistentDataPath(Folder());
    PlayerSaveStore::Reset();
    PlayerSaveStore::SetSave(std::make_unique<PlayerSave>(FullSave()));
    for (auto _ : state) {
        if (!PlayerSaveStore::UpdateSaveOnDisk()) state.SkipWithError("the save was not written");
    }
    state.counters["bytes"] = static_cast<double>(MessageWriter::ToBytes(FullSave()).size());
}

// The bare write; with syncFolder also the folder's fsync that makes the rename durable.
void BareWrite(benchmark::State& state, bool syncFolder) {
    const Bytes bytes = MessageWriter::ToBytes(FullSave());
    const fs::path file = Folder() / "bare";
    const fs::path tmp = Folder() / "bare.tmp";
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
        if (ok && syncFolder) {
            const int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ok = dir >= 0 && ::fsync(dir) == 0;
            if (dir >= 0) ::close(dir);
        }
        if (!ok) state.SkipWithError("the bare write failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_BareWriteFsyncRename(benchmark::State& state) {
    BareWrite(state, false);
}

void BM_BareWriteFsyncRenameFsyncFolder(benchmark::State& state) {
    BareWrite(state, true);
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

BENCHMARK(BM_UpdateSaveOnDisk)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteFsyncRename)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteFsyncRenameFsyncFolder)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace runmat

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(runmat::Folder(), error);
    return 0;
}
