#pragma once
// The text of one log line, shared by the console and file loggers:
// "H:mm:ss message", and for channel forms "CHANNEL:\tH:mm:ss message".
// Pure formatting apart from LocalTimeNow(); safe from any thread.

#include <ctime>
#include <string>
#include <string_view>

#include "common/logging/Loggable.h"

namespace runmat {

class LogLine {
  public:
    // One value: its string form. Several: their string forms joined by single
    // spaces, an absent value contributing nothing between its separators.
    static std::string GetStringOf(LogObjects objects);

    static std::string Format(const std::tm& localTime, std::string_view message);
    static std::string FormatChannel(const std::tm& localTime, std::string_view channel,
                                     std::string_view message);

    static std::tm LocalTimeNow();
};

}  // namespace runmat
