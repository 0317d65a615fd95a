/*
 * Checks how command-line text becomes run options, and which combinations are refused. The first
 * tests call the parsers and Validate directly; the later ones pass whole command lines through
 * the Parse helper, which captures both output streams and the exit code. The environment is
 * handed in as a function, so the display checks don't depend on the machine running the tests.
 * The last test turns options into the engine's settings.
 */
#include "app/RunOptions.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <map>
#include <sstream>
#include <vector>

namespace runmat {
namespace {

TEST(RunOptions, ParsesWindowSizesAndRejectsMalformedOnes) {
    EXPECT_EQ(RunOptions::ParseWindow("540x960"), std::make_pair(540, 960));
    EXPECT_EQ(RunOptions::ParseWindow("1x1"), std::make_pair(1, 1));
    // These cover a missing side, a zero or negative side, a third number, an exponent, a space
    // and a side that is too large.
    for (const char* bad : {"", "540", "x960", "540x", "0x960", "-5x9", "12x34x5", "9e2x10",
                            "540 x960", "99999x10"}) {
        EXPECT_FALSE(RunOptions::ParseWindow(bad)) << bad;
    }
}

TEST(RunOptions, ParsesFourSafeAreaInsets) {
    EXPECT_EQ(RunOptions::ParseSafeArea("0,88,0,68"), eng::Vec4(0, 88, 0, 68));
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "a,b,c,d", "-1,0,0,0", "1,2,3,4,"}) {
        EXPECT_FALSE(RunOptions::ParseSafeArea(bad)) << bad;
    }
}

TEST(RunOptions, FrameOutputNeedsAFrameCountAndDrawing) {
    RunOptions options;
    EXPECT_NO_THROW(options.Validate());
    // The same options change step by step: a screenshot alone is refused, 10 frames make it
    // valid, and headless makes it invalid again because nothing would be drawn.
    options.screenshot = "shot.png";
    EXPECT_THROW(options.Validate(), std::invalid_argument);
    options.frames = 10;
    EXPECT_NO_THROW(options.Validate());
    options.headless = true;
    EXPECT_THROW(options.Validate(), std::invalid_argument);
    // Back to the defaults, so that only the malformed window can cause the next throw.
    options = RunOptions{};
    options.window = "wide";
    EXPECT_THROW(options.Validate(), std::invalid_argument);
}

// An environment that holds only the given variables.
RunOptions::Environment Env(std::map<std::string, std::string> variables) {
    // The closure owns the map, so a returned pointer stays good only while that closure lives. An
    // absent name gives null, which differs from a variable set to an empty string.
    return [variables = std::move(variables)](const char* name) -> const char* {
        auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}

struct ParseRun {
    // Empty when the program should carry on, otherwise the code to exit with: 0 after help, 1
    // after an error.
    std::optional<int> exit;
    RunOptions options;
    std::string out;
    std::string err;
};

// The default environment has a display, so a test that isn't about displays can parse a windowed
// run anywhere.
ParseRun Parse(std::vector<std::string> args,
               const RunOptions::Environment& env = Env({{"DISPLAY", ":0"}})) {
    // The program name takes the place of argv[0]. It goes in before the pointers are collected,
    // since an insertion can move the strings they point into.
    args.insert(args.begin(), "runmat");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    CLI::App cli{"runmat"};
    std::ostringstream out, err;
    ParseRun run;
    run.exit = run.options.Parse(cli, static_cast<int>(argv.size()), argv.data(), out, err, env);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(RunOptions, ParsesAGoodCommandLine) {
    const ParseRun run = Parse({"--frames", "30", "--seed", "4294967295", "--headless", "--window",
                                "720x1280", "--safe-area", "0,88,0,68"});
    EXPECT_FALSE(run.exit) << run.err;
    EXPECT_EQ(run.options.frames, 30);
    EXPECT_EQ(run.options.seed, 4294967295u);
    EXPECT_TRUE(run.options.headless);
    EXPECT_TRUE(run.err.empty());
    const ParseRun help = Parse({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("--frames"), std::string::npos);
}

TEST(RunOptions, BadOptionsSayWhatIsWrongAndExitWithOne) {
    // Each error is a fragment to be found in the error stream. For the safe areas, 900 + 200
    // exceeds the height of 960, and 300 + 240 uses up exactly the default width of 540, so both
    // leave nothing.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames", "-1"}, "--frames must be 0 or more"},
        {{"--frames", "ten"}, "--frames must be a whole number, not \"ten\""},
        {{"--frames", "1.5"}, "--frames must be a whole number"},
        {{"--frames", "99999999999"}, "--frames must be at most 2147483647"},
        {{"--seed", "-1"}, "--seed must be 0 or more"},
        {{"--seed", "4294967296"}, "--seed must be at most 4294967295"},
        {{"--every", "0"}, "--every must be 1 or more"},
        {{"--window", "wide"}, "--window must be WxH"},
        {{"--safe-area", "0,900,0,200", "--window", "540x960"},
         "--safe-area 0,900,0,200 leaves nothing of the 540x960 window"},
        {{"--safe-area", "300,0,240,0"}, "leaves nothing of the 540x960 window"},
        {{"--bogus"}, "--bogus"},
    };
    for (const auto& c : cases) {
        const ParseRun run = Parse(c.args);
        EXPECT_EQ(run.exit, 1) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos)
            << "wanted " << c.error << ", got " << run.err;
        EXPECT_EQ(run.err.find("1797693"), std::string::npos) << run.err;
    }
    // 880 + 79 = 959, one less than the default height of 960.
    EXPECT_FALSE(Parse({"--safe-area", "0,880,0,79"}).exit) << "one pixel row is left";
}

TEST(RunOptions, AWindowWithoutADisplayIsRefused) {
    EXPECT_FALSE(RunOptions::DisplayAvailable(Env({})));
    EXPECT_FALSE(RunOptions::DisplayAvailable(Env({{"DISPLAY", ""}})));
    // One of the three variables is enough, as long as it isn't empty.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        EXPECT_TRUE(RunOptions::DisplayAvailable(Env({{name, "x"}}))) << name;

    const ParseRun windowed = Parse({}, Env({}));
    EXPECT_EQ(windowed.exit, 1);
    EXPECT_NE(windowed.err.find("runmat: no display"), std::string::npos) << windowed.err;
    EXPECT_NE(windowed.err.find("--headless"), std::string::npos) << windowed.err;
    EXPECT_FALSE(Parse({"--headless"}, Env({})).exit);
    EXPECT_FALSE(Parse({"--frames", "3", "--screenshot", "shot.png"}, Env({})).exit)
        << "frame output renders offscreen";
}

TEST(RunOptions, TurnsIntoAppSettings) {
    RunOptions options;
    options.window = "720x1280";
    options.safeArea = "0,90,0,40";
    options.headless = true;
    const eng::AppSettings settings = options.AppSettingsFor();
    EXPECT_EQ(settings.width, 720);
    EXPECT_EQ(settings.height, 1280);
    EXPECT_TRUE(settings.headless);
    EXPECT_EQ(settings.safeAreaInsets, eng::Vec4(0, 90, 0, 40));
}

}  // namespace
}  // namespace runmat
