/*
 * Reduces each logging operation to a severity and, for some, a channel, then sends it through
 * Plain or Channel. These stamp the current local time, build the line with LogLine and pass it to
 * the subclass's WriteLine. Log, Debug and Info all arrive there as Normal, so a subclass cannot
 * tell them apart. Nothing is caught on the way, so an exception from WriteLine reaches the
 * caller.
 */
#include "common/logging/TimestampedLogger.h"

#include "common/logging/LogLine.h"

namespace runmat {

void TimestampedLogger::Plain(Severity severity, LogObjects objects) {
    WriteLine(severity, LogLine::Format(LogLine::LocalTimeNow(), LogLine::GetStringOf(objects)));
}

// Channel "net" with the values "lap" and 3 at five past nine gives "NET:\t9:05:00 lap 3".
void TimestampedLogger::Channel(Severity severity, std::string_view channel, LogObjects objects) {
    WriteLine(severity, LogLine::FormatChannel(LogLine::LocalTimeNow(), channel,
                                               LogLine::GetStringOf(objects)));
}

void TimestampedLogger::Log(LogObjects objects) {
    Plain(Severity::Normal, objects);
}
void TimestampedLogger::Debug(LogObjects objects) {
    Plain(Severity::Normal, objects);
}
void TimestampedLogger::Info(LogObjects objects) {
    Plain(Severity::Normal, objects);
}
void TimestampedLogger::Warn(LogObjects objects) {
    Plain(Severity::Problem, objects);
}

void TimestampedLogger::Error(std::int32_t, LogObjects objects) {
    Plain(Severity::Problem, objects);
}

void TimestampedLogger::LogCh(std::string_view channel, LogObjects objects) {
    Channel(Severity::Normal, channel, objects);
}

void TimestampedLogger::DebugCh(std::string_view channel, LogObjects objects) {
    Channel(Severity::Normal, channel, objects);
}

void TimestampedLogger::InfoCh(std::string_view channel, LogObjects objects) {
    Channel(Severity::Normal, channel, objects);
}

void TimestampedLogger::WarnCh(std::string_view channel, LogObjects objects) {
    Channel(Severity::Problem, channel, objects);
}

void TimestampedLogger::ErrorCh(std::string_view channel, std::int32_t, LogObjects objects) {
    Channel(Severity::Problem, channel, objects);
}

// Loggable has no fatal form, so this one cannot be called through that interface.
void TimestampedLogger::FatalCh(std::string_view channel, std::int32_t, LogObjects objects) {
    Channel(Severity::Problem, channel, objects);
}

}  // namespace runmat
