// libFuzzer target: arbitrary bytes as a PlayerSave must parse or be rejected cleanly, and
// whatever parses must keep the round-trip invariants.
#include <cstdio>
#include <cstdlib>

#include "messages/MessageRoundTrip.h"
#include "messages/save/PlayerSave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runmat::test::CheckRoundTrip<runmat::PlayerSave>(
        std::span(data, size), [](const std::string& what) {
            std::fprintf(stderr, "PlayerSave invariant broken: %s\n", what.c_str());
            std::abort();
        });
    return 0;
}
