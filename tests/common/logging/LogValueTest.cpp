/*
 * Checks the text LogValue makes from each kind of value, and how LogLine joins such texts and
 * puts a time and channel in front. Absent values have empty text but keep their place in a joined
 * line.
 */
#include "common/logging/LogValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "common/logging/LogLine.h"

namespace runmat {
namespace {

// Has ToString but no stream operator, while Streamed has the reverse, so each needs its own
// conversion.
struct Named {
    std::string ToString() const { return "named"; }
};

struct Streamed {};
std::ostream& operator<<(std::ostream& out, const Streamed&) {
    return out << "streamed";
}

enum class Lane { Left = 1, Right = 7 };

TEST(LogValue, TakesTheStringFormOfEveryKindOfValue) {
    const char* text = "c-string";
    const int number = 42;
    const std::string owned = "owned";
    const Named named;
    // Streams treat this type as a character, so plain streaming would write a control character
    // instead of "7".
    const std::uint8_t small = 7;
    const std::optional<int> some = 5;
    const auto shared = std::make_shared<Streamed>();
    // Temporaries such as Streamed{} are gone before the loop runs, so the text must not depend on
    // them.
    const struct {
        LogValue value;
        std::string expected;
    } cases[] = {
        {"literal", "literal"},
        {text, "c-string"},
        {owned, "owned"},
        {std::string_view("view"), "view"},
        {'x', "x"},
        {true, "true"},
        {false, "false"},
        {-12, "-12"},
        {small, "7"},
        {std::int64_t{1} << 40, "1099511627776"},
        {2.5, "2.5"},
        {0.1f, "0.1"},
        {Lane::Right, "7"},
        {named, "named"},
        {Streamed{}, "streamed"},
        {std::runtime_error("boom"), "boom"},
        {&number, "42"},
        {some, "5"},
        {shared, "streamed"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.value.IsAbsent()) << c.expected;
        EXPECT_EQ(c.value.Text(), c.expected);
    }
}

TEST(LogValue, TreatsNullsAndEmptyOptionalsAsAbsent) {
    const char* noText = nullptr;
    const int* noNumber = nullptr;
    const std::optional<int> none;
    const std::shared_ptr<Named> noObject;
    const LogValue absent[] = {LogValue(), nullptr, noText, noNumber, none, noObject};
    for (const LogValue& value : absent) {
        EXPECT_TRUE(value.IsAbsent());
        EXPECT_EQ(value.Text(), "");
    }
}

TEST(LogLine, JoinsSeveralValuesWithSingleSpaces) {
    EXPECT_EQ(LogLine::GetStringOf(LogValues("a", 1, "b")), "a 1 b");
    EXPECT_EQ(LogLine::GetStringOf(LogValues("only one")), "only one");
    EXPECT_EQ(LogLine::GetStringOf(LogValues()), "");
    // The absent value adds nothing between its two separators, which leaves two spaces.
    EXPECT_EQ(LogLine::GetStringOf(LogValues("a", nullptr, "b")), "a  b");
    EXPECT_EQ(LogLine::GetStringOf(LogValues(nullptr)), "");
}

TEST(LogLine, FormatsTheTimeWithoutALeadingHourZero) {
    std::tm time{};
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    // Minutes and seconds are padded to two digits, the hour is not.
    EXPECT_EQ(LogLine::Format(time, "hello"), "9:05:07 hello");
    EXPECT_EQ(LogLine::FormatChannel(time, "comms", "hello"), "COMMS:\t9:05:07 hello");
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 0;
    // The space after the time stays even when the message is empty.
    EXPECT_EQ(LogLine::Format(time, ""), "23:59:00 ");
    time.tm_hour = 0;
    EXPECT_EQ(LogLine::FormatChannel(time, "Net-2", "x"), "NET-2:\t0:59:00 x");
}

}  // namespace
}  // namespace runmat
