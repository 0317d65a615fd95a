/*
 * Turns the log objects of each call into one string with LogLine::GetStringOf and passes it to
 * eng::Log at one of three levels. Nothing is stored or filtered here, so calls need no order.
 */
#include "app/LoggerToEngine.h"

#include "common/logging/LogLine.h"
#include "engine/core/Log.h"

namespace runmat {

void LoggerToEngine::Log(LogObjects objects) {
    eng::Log::Info(LogLine::GetStringOf(objects));
}
void LoggerToEngine::Debug(LogObjects objects) {
    eng::Log::Info(LogLine::GetStringOf(objects));
}
void LoggerToEngine::Info(LogObjects objects) {
    eng::Log::Info(LogLine::GetStringOf(objects));
}
void LoggerToEngine::Warn(LogObjects objects) {
    eng::Log::Warning(LogLine::GetStringOf(objects));
}

// The error code is left unnamed and dropped: only the objects reach the console, so a code that
// must be seen has to be among them.
void LoggerToEngine::Error(std::int32_t, LogObjects objects) {
    eng::Log::Error(LogLine::GetStringOf(objects));
}

void LoggerToEngine::LogCh(std::string_view, LogObjects objects) {
    eng::Log::Info(LogLine::GetStringOf(objects));
}

void LoggerToEngine::DebugCh(std::string_view, LogObjects objects) {
    eng::Log::Info(LogLine::GetStringOf(objects));
}

void LoggerToEngine::InfoCh(std::string_view, LogObjects objects) {
    eng::Log::Info(LogLine::GetStringOf(objects));
}

void LoggerToEngine::WarnCh(std::string_view, LogObjects objects) {
    eng::Log::Warning(LogLine::GetStringOf(objects));
}

void LoggerToEngine::ErrorCh(std::string_view, std::int32_t, LogObjects objects) {
    eng::Log::Error(LogLine::GetStringOf(objects));
}

}  // namespace runmat
