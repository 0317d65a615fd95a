/*
 * Checks how LogHub passes each call to its current loggers, how Init and Destroy swap them, and
 * how error codes are made from text. Recording loggers write into one vector owned by the
 * fixture, which makes the order of calls across loggers visible. The hub is static state, so the
 * fixture resets it before and after each test. The hash tests use only static functions and need
 * no fixture.
 */
#include "common/logging/LogHub.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/logging/ConsoleLogger.h"
#include "common/logging/LogLine.h"

namespace runmat {
namespace {

using ::testing::ElementsAre;

// Writes "logger:operation[channel][code] text" for every call it gets.
class RecordingLogger : public Loggable {
  public:
    // Only the address of the vector is kept, so the vector must outlive the logger. The fixture
    // meets this by resetting the hub in TearDown, before its members are destroyed.
    RecordingLogger(std::string name, std::vector<std::string>& calls)
        : name_(std::move(name)), calls_(&calls) {}

    void Init() override { Record("Init", "", {}, {}); }
    void Destroy() override { Record("Destroy", "", {}, {}); }
    void Log(LogObjects o) override { Record("Log", "", {}, o); }
    void Debug(LogObjects o) override { Record("Debug", "", {}, o); }
    void Info(LogObjects o) override { Record("Info", "", {}, o); }
    void Warn(LogObjects o) override { Record("Warn", "", {}, o); }
    void Error(std::int32_t code, LogObjects o) override { Record("Error", "", code, o); }
    void LogCh(std::string_view ch, LogObjects o) override { Record("LogCh", ch, {}, o); }
    void DebugCh(std::string_view ch, LogObjects o) override { Record("DebugCh", ch, {}, o); }
    void InfoCh(std::string_view ch, LogObjects o) override { Record("InfoCh", ch, {}, o); }
    void WarnCh(std::string_view ch, LogObjects o) override { Record("WarnCh", ch, {}, o); }
    void ErrorCh(std::string_view ch, std::int32_t code, LogObjects o) override {
        Record("ErrorCh", ch, code, o);
    }

  private:
    // Parts that are missing leave no brackets behind: Init gives "a:Init", while ErrorCh with
    // channel "comms", code 99 and values "e", 2 gives "a:ErrorCh[comms][99] e 2". The code is
    // tested for presence, so a code of 0 would still be printed.
    void Record(const char* op, std::string_view channel, std::optional<int> code, LogObjects o) {
        std::string entry = name_ + ":" + op;
        if (!channel.empty()) entry += "[" + std::string(channel) + "]";
        if (code) entry += "[" + std::to_string(*code) + "]";
        if (!o.empty()) entry += " " + LogLine::GetStringOf(o);
        calls_->push_back(entry);
    }

    std::string name_;
    std::vector<std::string>* calls_;
};

class ThrowingLogger : public RecordingLogger {
  public:
    using RecordingLogger::RecordingLogger;
    // Throws without recording, so a failed Info leaves no entry for this logger.
    void Info(LogObjects) override { throw std::runtime_error("disk full"); }
};

class LogHubTest : public ::testing::Test {
  protected:
    void SetUp() override { LogHub::ResetToDefault(); }
    void TearDown() override { LogHub::ResetToDefault(); }

    void InitTwo() {
        LogHub::Init({std::make_shared<RecordingLogger>("a", calls),
                      std::make_shared<RecordingLogger>("b", calls)});
        // Drops the two Init entries, so tests compare only the calls they make themselves.
        calls.clear();
    }

    std::vector<std::string> calls;
};

TEST_F(LogHubTest, StartsWithOneConsoleLoggerAndNotInitialised) {
    EXPECT_FALSE(LogHub::Initialised());
    // ASSERT ends the test here if the list is empty, since the next line reads element 0.
    ASSERT_EQ(LogHub::Loggers().size(), 1u);
    EXPECT_NE(dynamic_cast<ConsoleLogger*>(LogHub::Loggers()[0].get()), nullptr);
}

TEST_F(LogHubTest, InitWithNoLoggersChangesNothing) {
    LogHub::Init({});
    // A list holding only a null pointer counts as empty: the console logger stays and the hub
    // does not become initialised.
    LogHub::Init({nullptr});
    EXPECT_FALSE(LogHub::Initialised());
    ASSERT_EQ(LogHub::Loggers().size(), 1u);
    EXPECT_NE(dynamic_cast<ConsoleLogger*>(LogHub::Loggers()[0].get()), nullptr);
}

TEST_F(LogHubTest, InitReplacesTheLoggersAndInitialisesThemInOrder) {
    LogHub::Init({std::make_shared<RecordingLogger>("a", calls),
                  std::make_shared<RecordingLogger>("b", calls)});
    EXPECT_TRUE(LogHub::Initialised());
    EXPECT_EQ(LogHub::Loggers().size(), 2u);
    EXPECT_THAT(calls, ElementsAre("a:Init", "b:Init"));
}

TEST_F(LogHubTest, ForwardsEveryOperationToEveryLoggerInOrder) {
    InitTwo();
    LogHub::Log("lap", 1);
    LogHub::Debug("d");
    LogHub::Info("i");
    LogHub::Warn("w");
    LogHub::Error(17, "e");
    LogHub::LogCh("race", "l");
    LogHub::DebugCh("race", "d");
    LogHub::InfoCh("race", "i");
    LogHub::WarnCh("race", "w");
    LogHub::ErrorCh("comms", 99, "e", 2);
    // Entries come in pairs because each call reaches both loggers before the next call starts.
    EXPECT_THAT(calls, ElementsAre("a:Log lap 1", "b:Log lap 1", "a:Debug d", "b:Debug d",
                                   "a:Info i", "b:Info i", "a:Warn w", "b:Warn w", "a:Error[17] e",
                                   "b:Error[17] e", "a:LogCh[race] l", "b:LogCh[race] l",
                                   "a:DebugCh[race] d", "b:DebugCh[race] d", "a:InfoCh[race] i",
                                   "b:InfoCh[race] i", "a:WarnCh[race] w", "b:WarnCh[race] w",
                                   "a:ErrorCh[comms][99] e 2", "b:ErrorCh[comms][99] e 2"));
}

TEST_F(LogHubTest, AcceptsAReadyArrayOfValues) {
    InitTwo();
    const auto values = LogValues("x", 2.5);
    // A ready array is passed on as its separate values, not wrapped as one value, so the text is
    // the same as for Info("x", 2.5).
    LogHub::Info(values);
    EXPECT_THAT(calls, ElementsAre("a:Info x 2.5", "b:Info x 2.5"));
}

TEST_F(LogHubTest, DebugNetworkPrefixesTheMessageAtDebugLevel) {
    InitTwo();
    LogHub::DebugNetwork("x");
    EXPECT_THAT(calls, ElementsAre("a:Debug Network Debug: x", "b:Debug Network Debug: x"));
}

TEST_F(LogHubTest, DestroyTearsDownTheLoggersAndThenLogsNowhere) {
    InitTwo();
    LogHub::Destroy();
    EXPECT_FALSE(LogHub::Initialised());
    EXPECT_TRUE(LogHub::Loggers().empty());
    // After Destroy the list stays empty instead of falling back to the console logger. Logging is
    // still allowed and simply reaches no logger.
    LogHub::Info("after destroy");
    LogHub::ErrorCh("c", 1, "after destroy");
    EXPECT_THAT(calls, ElementsAre("a:Destroy", "b:Destroy"));
}

TEST_F(LogHubTest, AThrowingLoggerStillLetsTheOthersLogAndTheCallerSeesTheError) {
    // The throwing logger comes first on purpose: a hub that stopped at the first exception would
    // never reach "good". The error therefore has to be held back until the remaining loggers have
    // been called.
    LogHub::Init({std::make_shared<ThrowingLogger>("bad", calls),
                  std::make_shared<RecordingLogger>("good", calls)});
    calls.clear();
    EXPECT_THROW(LogHub::Info("m"), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("good:Info m"));
}

// Counts calls from any thread; used where several threads log at once.
class CountingLogger : public Loggable {
  public:
    void Init() override {}
    void Destroy() override {}
    void Log(LogObjects) override { ++calls; }
    void Debug(LogObjects) override { ++calls; }
    void Info(LogObjects) override { ++calls; }
    void Warn(LogObjects) override { ++calls; }
    void Error(std::int32_t, LogObjects) override { ++calls; }
    void LogCh(std::string_view, LogObjects) override { ++calls; }
    void DebugCh(std::string_view, LogObjects) override { ++calls; }
    void InfoCh(std::string_view, LogObjects) override { ++calls; }
    void WarnCh(std::string_view, LogObjects) override { ++calls; }
    void ErrorCh(std::string_view, std::int32_t, LogObjects) override { ++calls; }

    // Atomic, because the worker and the main thread may both log to this object.
    std::atomic<int> calls = 0;
};

TEST_F(LogHubTest, LoggingWhileAnotherThreadSwapsTheLoggersIsSafe) {
    auto counter = std::make_shared<CountingLogger>();
    std::atomic<bool> stop = false;
    // The worker keeps logging while the main thread switches the hub between one logger and none,
    // so a call can overlap a swap at any point.
    std::thread worker([&] {
        while (!stop)
            LogHub::DebugCh("net", "from a worker");
    });
    for (int i = 0; i < 500; ++i) {
        // The same counter is installed in each round, and the test's own shared_ptr keeps it
        // alive after Destroy lets go of it.
        LogHub::Init({counter});
        LogHub::Destroy();
    }
    stop = true;
    // Joining before the count is read ensures that no late worker call can change it.
    worker.join();
    const int seen = counter->calls;
    LogHub::Info("after the worker stopped");
    // The last Destroy left no loggers, so the extra Info must not raise the count. The value of
    // seen depends on thread timing and is not checked.
    EXPECT_EQ(counter->calls, seen);
}

TEST(LogHubErrorHash, IsTheBaseForAnAbsentString) {
    EXPECT_EQ(LogHub::CreateErrorHash(std::nullopt), 900000000);
}

TEST(LogHubErrorHash, UsesOnlyTheWholeStringHashForShortStrings) {
    // The longest text here has exactly ten characters, the upper limit for the short form. Its
    // remainder is below 100000, so codes end at 900099999.
    for (std::string_view text : {"", "a", "0123456789"}) {
        const std::int32_t code = LogHub::CreateErrorHash(text);
        EXPECT_GE(code, 900000000);
        EXPECT_LE(code, 900099999);
        // Widened to 64 bits before the sign is changed, since -2147483648 has no positive
        // counterpart in 32 bits. That hash would give 2147483648 % 100000 = 83648 and the code
        // 900083648.
        const auto hash = static_cast<std::int64_t>(LogHub::StringHash(text));
        EXPECT_EQ(code, 900000000 + (hash < 0 ? -hash : hash) % 100000) << text;
    }
}

TEST(LogHubErrorHash, AddsThePrefixHashForLongStringsAndStaysInRange) {
    const std::string text = "Connection refused by gateway";
    const std::int32_t code = LogHub::CreateErrorHash(text);
    const auto magnitude = [](std::int32_t h) {
        return h < 0 ? -static_cast<std::int64_t>(h) : static_cast<std::int64_t>(h);
    };
    // The first ten characters, here "Connection", supply the three digits after the leading 9,
    // and the whole text supplies the last five. With a = 12 and b = 345 the code would be
    // 901200345. The largest parts, 999 and 99999, give 999999999, which still fits in 32 bits.
    const std::int64_t a = magnitude(LogHub::StringHash(text.substr(0, 10))) % 1000;
    const std::int64_t b = magnitude(LogHub::StringHash(text)) % 100000;
    EXPECT_EQ(code, 900000000 + a * 100000 + b);
    EXPECT_EQ(LogHub::CreateErrorHash(text), code);
    for (int i = 0; i < 2000; ++i) {
        // These texts all share the prefix "message nu", so only the hash of the whole text varies
        // between them.
        const std::int32_t c = LogHub::CreateErrorHash("message number " + std::to_string(i));
        ASSERT_GE(c, 900000000);
        ASSERT_LE(c, 999999999);
    }
}

}  // namespace
}  // namespace runmat
