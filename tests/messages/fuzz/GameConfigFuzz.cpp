// libFuzzer target: arbitrary bytes as a GameConfig must parse or be rejected cleanly, and
// whatever parses must keep the round-trip invariants.
#include <cstdio>
#include <cstdlib>

#include "messages/MessageRoundTrip.h"
#include "messages/config/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runmat::test::CheckRoundTrip<runmat::GameConfig>(
        std::span(data, size), [](const std::string& what) {
            std::fprintf(stderr, "GameConfig invariant broken: %s\n", what.c_str());
            std::abort();
        });
    return 0;
}
