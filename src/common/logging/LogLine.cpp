/*
 * Builds a line in layers: the values are joined into a message, Format puts the clock time before
 * it, and FormatChannel puts the channel before what Format returns.
 */
#include "common/logging/LogLine.h"

#include <fmt/format.h>

namespace runmat {

std::string LogLine::GetStringOf(LogObjects objects) {
    if (objects.size() == 1) return std::string(objects[0].Text());
    std::string text;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) text += ' ';
        text += objects[i].Text();
    }
    return text;
}

std::string LogLine::Format(const std::tm& localTime, std::string_view message) {
    return fmt::format("{}:{:02}:{:02} {}", localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                       message);
}

std::string LogLine::FormatChannel(const std::tm& localTime, std::string_view channel,
                                   std::string_view message) {
    std::string line;
    // Room for ":\t" (2) and the longest clock prefix, "23:59:59 " (9), so appending does not
    // reallocate.
    line.reserve(channel.size() + 2 + 9 + message.size());
    for (char c : channel) {
        // ASCII only: the result must not depend on the process locale.
        line += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    line += ":\t";
    line += Format(localTime, message);
    return line;
}

std::tm LogLine::LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct; plain localtime would share one static buffer between
    // threads.
    localtime_r(&now, &local);
    return local;
}

}  // namespace runmat
