// Replays the fuzzing corpus kept under tests/messages/corpus: every input must parse or be
// rejected with a parse error, and what parses must keep the round-trip invariants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "messages/MessageRoundTrip.h"
#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

template <class M>
void Replay(const char* folder) {
    const std::filesystem::path dir = std::filesystem::path(RUNMAT_MESSAGE_CORPUS_DIR) / folder;
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(file.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        test::CheckRoundTrip<M>(std::span<const std::uint8_t>(bytes), [&](const std::string& what) {
            ADD_FAILURE() << file.path().filename() << ": " << what;
        });
        ++files;
    }
    EXPECT_GT(files, 0) << dir;
}

TEST(CorpusReplay, KeepsEveryGameConfigInputSafe) {
    Replay<GameConfig>("GameConfig");
}

TEST(CorpusReplay, KeepsEveryPlayerSaveInputSafe) {
    Replay<PlayerSave>("PlayerSave");
}

}  // namespace
}  // namespace runmat
