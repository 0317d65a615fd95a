// Runs the real runmat-tool binary and checks what it prints and how it exits.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "messages/codec/MessageReader.h"
#include "messages/config/GameConfig.h"

// POSIX leaves this declaration to the program; Tool passes it on so that the child gets the
// test's own environment.
extern char** environ;

namespace runmat {
namespace {

// The exit code stays -1 when the tool could not be started at all, which matches neither the 0
// nor the 1 the tests expect.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads in binary so that encoded messages come back byte for byte. A file that cannot be opened
// gives an empty string.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test its own folder, named after the process and the test, so that tests running in
// parallel processes do not meet. Inputs, outputs and the captured streams all live there and go
// away with it.
class RunmatTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("runmat-tool-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path File(const std::string& name) const { return dir_ / name; }

    void Write(const std::string& name, const std::string& data) const {
        // The temporary stream closes at the end of the statement, so the data is on file before
        // the tool starts.
        std::ofstream(File(name), std::ios::binary) << data;
    }

    // Runs the tool with `args` (no shell), capturing stdout and stderr through files.
    ToolRun Tool(const std::vector<std::string>& args) const {
        const std::string outPath = File("stdout").string();
        const std::string errPath = File("stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Files rather than pipes mean nobody has to drain the output while waitpid blocks,
        // however much the tool prints. O_TRUNC matters because several runs in one test share
        // these two files, and a shorter output must not keep the tail of a longer one.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> argv{RUNMAT_TOOL_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        // The raw pointers refer into the strings of argv, so argv must not change from here until
        // the spawn. The list has to end with a null pointer.
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_t pid = 0;
        ToolRun run;
        // posix_spawn returns an error number directly, with 0 for success.
        if (posix_spawn(&pid, RUNMAT_TOOL_PATH, &actions, nullptr, raw.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A tool killed by a signal is reported as a shell would do it: signal 11 gives 139. A
            // crash can therefore not pass for the ordinary error exit of 1.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = Slurp(outPath);
        run.err = Slurp(errPath);
        return run;
    }

    std::filesystem::path dir_;
};

// The bytes are protobuf-style: a key holding field number times 8 plus wire type, then the value.
// For money 150 the key is 08 (field 1, varint); the low seven bits 0x16 get the continuation bit
// and become 96, and the remaining 1 follows as 01. 1.5 is the float 0x3FC00000, lowest byte
// first. In the nested case each 02 key is followed by a length, 2 outside and 0 inside. An empty
// message prints nothing, not even a newline.
TEST_F(RunmatTool, EncodesJsonAsSpacedUpperCaseHex) {
    const struct {
        const char* message;
        const char* json;
        const char* hex;
    } cases[] = {
        {"PlayerSave", R"({"money":150})", "08 96 01\n"},
        {"PlayerSave", R"({"ownedCars":["a","b"]})", "32 01 61 32 01 62\n"},
        {"Range", R"({"min":1.5})", "05 00 00 C0 3F\n"},
        {"GameConfig", R"({"root":{"carConfig":{}}})", "02 02 02 00\n"},
        {"PlayerSave", R"({})", ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool({"encode", c.message, c.json});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.hex) << c.json;
    }
}

TEST_F(RunmatTool, DecodesHexOrAFileToJson) {
    // Key 52 is field 10 with a length, here 0. A field that is present but empty still shows up
    // in the JSON, while absent fields are left out.
    const ToolRun hex = Tool({"decode", "PlayerSave", "08 96 01 52 00"});
    EXPECT_EQ(hex.exitCode, 0) << hex.err;
    EXPECT_EQ(hex.out, "{\n  \"money\": 150,\n  \"username\": \"\"\n}\n");

    // The explicit length is needed because the data contains zero bytes, at which a plain C
    // string would end. Key 0D is field 1 as a four-byte value, and 0x40000000 is the float 2.
    Write("range.bin", std::string("\x0D\x00\x00\x00\x40", 5));
    const ToolRun file = Tool({"decode", "Range", File("range.bin").string()});
    EXPECT_EQ(file.exitCode, 0) << file.err;
    EXPECT_EQ(file.out, "{\n  \"max\": 2\n}\n");
}

TEST_F(RunmatTool, ExitsWithOneAndAMessageOnEveryError) {
    Write("bad.json", R"({"root": {"carsPerBetRace": "many"}})");
    // 0x96 has its continuation bit set but no byte follows, so the varint for money is cut short.
    Write("broken.bin", std::string("\x08\x96", 2));
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"encode", "PlayerSave", R"({"mony":1})"}, "mony: unknown key for PlayerSave"},
        {{"encode", "PlayerSave", R"({"money":true})"}, "money: expected an integer"},
        {{"encode", "PlayerSave", "{oops"}, "not valid JSON"},
        {{"encode", "Spaceship", "{}"}, "unknown message class \"Spaceship\""},
        {{"decode", "PlayerSave", "08 96"},
         "not a valid PlayerSave: PlayerSave.money: malformed or truncated varint"},
        {{"decode", "PlayerSave", "no-such-file"}, "is neither a file nor hex"},
        {{"save", "dump", File("missing").string()}, "cannot open"},
        {{"save", "dump", File("broken.bin").string()}, "not a valid PlayerSave"},
        {{"config", "dump", File("broken.bin").string()}, "not a valid GameConfig"},
        {{"config", "build", File("bad.json").string(), "-o", File("out").string()},
         "root.carsPerBetRace: expected an integer"},
        {{"config", "build", File("bad.json").string()}, "--output is required"},
        {{"encode", "Range", R"({"min":1,"min":2})"}, "JSON: min: repeated key"},
        {{"frobnicate"},
         "runmat-tool: unknown command \"frobnicate\"\nCommands: config, save, encode, decode, "
         "messages"},
        {{"config", "frob"}, "runmat-tool config: unknown command \"frob\"\nCommands: build, dump"},
        {{}, "A subcommand is required\nCommands: config, save"},
    };
    // Each case looks for a fragment of the message, so the text around it may change. Standard
    // output must stay empty, so that a caller piping it never takes an error for a result.
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.error;
        EXPECT_TRUE(run.out.empty()) << c.error << ": " << run.out;
        EXPECT_NE(run.err.find(c.error), std::string::npos)
            << "wanted " << c.error << ", got " << run.err;
    }
    // The failed build above named this path as its output, so a file here would mean it was
    // created before the input had been checked.
    EXPECT_FALSE(std::filesystem::exists(File("out")));
}

TEST_F(RunmatTool, BuildsTheShippedConfigAndDumpsItBack) {
    const ToolRun build =
        Tool({"config", "build", RUNMAT_CONFIG_SOURCE, "-o", File("config").string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    GameConfig config;
    // Parses the built file with the MessageReader directly, so the check does not depend on the
    // tool's own dump. The preset count is a lower bound, which leaves room for more presets in
    // the shipped config.
    MessageReader::MergeFrom(config, Slurp(File("config")));
    EXPECT_GE(config.carPresets.size(), 16u);

    const ToolRun dump = Tool({"config", "dump", File("config").string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    Write("dumped.json", dump.out);
    const ToolRun rebuild =
        Tool({"config", "build", File("dumped.json").string(), "-o", File("again").string()});
    ASSERT_EQ(rebuild.exitCode, 0) << rebuild.err;
    // Build, dump and build again must give identical bytes: anything the dump dropped, rounded or
    // reordered in a way that matters would show up here.
    EXPECT_EQ(Slurp(File("again")), Slurp(File("config")));
}

TEST_F(RunmatTool, RefusesAConfigWithProblemsAndKeepsTheOldOutput) {
    // The old content is the probe: a build that opened its output before validating would have
    // truncated it.
    Write("config", "old");
    Write("thin.json", R"({"root": {"bonusRoundNum": 0}})");
    const ToolRun run =
        Tool({"config", "build", File("thin.json").string(), "-o", File("config").string()});
    EXPECT_EQ(run.exitCode, 1);
    // Both problems are expected from one run, so validation has to go on after the first finding.
    EXPECT_NE(run.err.find("root.bonusRoundNum: 0 is not positive"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("carPresets: no car presets"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(File("config")), "old");

    // JSON has no literal for NaN, so it comes in as a string. The expected message comes from the
    // value check and not from the parser, together with the negative time from the same run.
    Write("nan.json",
          R"({"root": {"timeBetweenHitSounds": -1, "carConfig": {"startSpeed": {"min": "NaN"}}}})");
    const ToolRun nan =
        Tool({"config", "build", File("nan.json").string(), "-o", File("config").string()});
    EXPECT_EQ(nan.exitCode, 1);
    EXPECT_NE(nan.err.find("root.carConfig.startSpeed.min: nan is not a finite number"),
              std::string::npos)
        << nan.err;
    EXPECT_NE(nan.err.find("root.timeBetweenHitSounds: -1 is negative"), std::string::npos)
        << nan.err;
    EXPECT_EQ(Slurp(File("config")), "old");
}

TEST_F(RunmatTool, RefusesDeeplyNestedJsonWithAClearError) {
    // 200 KB of brackets: deep enough to overflow the stack of a recursive copy or print.
    Write("deep.json", R"({"root":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
    const ToolRun run =
        Tool({"config", "build", File("deep.json").string(), "-o", File("config").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The error names the start of the path into the nesting and the limit. Exit code 1 also rules
    // out a stack overflow, which would end the tool by a signal and give a code above 128.
    EXPECT_NE(run.err.find("deep.json: root[0][0]"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nested deeper than 64 levels"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(File("config")));
}

TEST_F(RunmatTool, ReadsOnlyRegularFilesOfBoundedSize) {
    // Opening a FIFO for reading blocks until a writer comes, and none ever does here. The tool
    // has to look at the file type first, or Tool would hang in waitpid. /dev/zero is the other
    // trap: it opens at once but never ends.
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    { std::ofstream big(File("big")); }
    // One byte over the limit: 64 << 20 is 67,108,864 bytes, and the file has 67,108,865.
    std::filesystem::resize_file(File("big"), (std::uintmax_t{64} << 20) + 1);  // sparse
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"save", "dump", File("fifo").string()}, "fifo: is a FIFO, not a regular file"},
        {{"config", "dump", File("fifo").string()}, "fifo: is a FIFO, not a regular file"},
        {{"config", "dump", "/dev/zero"}, "/dev/zero: is a device, not a regular file"},
        {{"config", "build", "/dev/zero", "-o", File("out").string()}, "/dev/zero: is a device"},
        {{"decode", "PlayerSave", File("big").string()}, "big: larger than 64 MiB"},
        {{"save", "dump", dir_.string()}, "is a folder, not a file"},
        {{"race-sim", "--races", "1", "--seed", "1", "--config", File("fifo").string()},
         "fifo: is a FIFO, not a regular file"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos)
            << "wanted " << c.error << ", got " << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(File("out")));
}

TEST_F(RunmatTool, BuildReplacesOnlyARegularFileOrNothing) {
    const std::string json = Slurp(RUNMAT_CONFIG_SOURCE);
    Write("config.json", json);
    Write("target", "old");
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    // The link points at a regular file that may be replaced under its own name. Refusing the link
    // while the target keeps its old text shows that the tool judges the link itself and does not
    // write through it.
    std::filesystem::create_symlink(File("target"), File("link"));
    for (const char* refused : {"fifo", "link"}) {
        const ToolRun run =
            Tool({"config", "build", File("config.json").string(), "-o", File(refused).string()});
        EXPECT_EQ(run.exitCode, 1) << refused;
        EXPECT_NE(run.err.find("not a regular file; refusing to replace it"), std::string::npos)
            << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(File("fifo")));
    EXPECT_TRUE(std::filesystem::is_symlink(File("link")));
    EXPECT_EQ(Slurp(File("target")), "old");

    // Covers both allowed outcomes: "target" replaces an existing file and "fresh" creates a new
    // one. The size check tells a real config from the three bytes of "old".
    for (const char* written : {"target", "fresh"}) {
        const ToolRun run =
            Tool({"config", "build", File("config.json").string(), "-o", File(written).string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(File(written)));
        EXPECT_GT(std::filesystem::file_size(File(written)), 1000u);
    }
    // Nothing but the files this test made: no temporary is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before comparing. The
    // stdout and stderr entries are Tool's capture files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"config.json", "fifo", "fresh", "link", "stderr",
                                               "stdout", "target"}));
}

// race-sim takes the tuning as JSON as well as the built resource, checks it
// as the game does, and names the grid's limit.
TEST_F(RunmatTool, RaceSimTakesJsonTuningAndRefusesWhatTheGameWouldRefuse) {
    const ToolRun json =
        Tool({"race-sim", "--races", "1", "--seed", "3", "--config", RUNMAT_CONFIG_SOURCE});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"races\":1,"), std::string::npos) << json.out;
    std::string bad = Slurp(RUNMAT_CONFIG_SOURCE);
    const std::string key = "\"timeBetweenHitSounds\": ";
    const auto at = bad.find(key);
    // Without this stop, a missing key would leave at as npos, and adding the key's length would
    // wrap round to a wrong position.
    ASSERT_NE(at, std::string::npos);
    const auto value = at + key.size();
    // Replaces only the value, up to the next comma, newline or closing brace: a value of 0.1
    // before a comma becomes -1 and the comma stays. The text remains valid JSON, so the refusal
    // comes from the range check and not from the parser.
    bad.replace(value, bad.find_first_of(",\n}", value) - value, "-1");
    Write("bad.json", bad);
    const ToolRun refused =
        Tool({"race-sim", "--races", "1", "--seed", "3", "--config", File("bad.json").string()});
    EXPECT_EQ(refused.exitCode, 1);
    const ToolRun tooMany = Tool({"race-sim", "--races", "1", "--seed", "3", "--cars", "40"});
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_NE(tooMany.err.find("--cars must be at most 12"), std::string::npos) << tooMany.err;
}

TEST_F(RunmatTool, DumpsASave) {
    const ToolRun encoded =
        Tool({"encode", "PlayerSave", R"({"money":100,"username":"Player","musicOn":true})"});
    ASSERT_EQ(encoded.exitCode, 0);
    // The encoder's output goes back in unchanged, spaces and trailing newline included, so decode
    // has to accept exactly what encode prints.
    const ToolRun decoded = Tool({"decode", "PlayerSave", encoded.out});
    ASSERT_EQ(decoded.exitCode, 0);

    // The same save written by hand: 08 64 is money 100, 52 06 starts a six-byte name in field 10,
    // and 60 01 sets field 12 to true. Its dump must equal the decoded JSON above.
    const Bytes bytes = {0x08, 0x64, 0x52, 0x06, 'P', 'l', 'a', 'y', 'e', 'r', 0x60, 0x01};
    Write("store", std::string(bytes.begin(), bytes.end()));
    const ToolRun dump = Tool({"save", "dump", File("store").string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, decoded.out);
}

TEST_F(RunmatTool, ListsTheMessageClasses) {
    const ToolRun run = Tool({"messages"});
    EXPECT_EQ(run.exitCode, 0);
    // The newline in the pattern makes the name end its line, so a longer name that merely starts
    // with it would not match.
    EXPECT_NE(run.out.find("GameConfig\n"), std::string::npos);
    EXPECT_NE(run.out.find("TournamentRaceInfo\n"), std::string::npos);
}

}  // namespace
}  // namespace runmat
