/*
 * Sends messages to one process-wide sink, or to stderr when none is set. The level helpers end in
 * Write, which takes the same mutex as SetSink, so a sink is not replaced while it runs.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// Created on first use, so logging also works from the static initialisers of other files.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void WriteToStderr(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so the length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Held while the sink runs: a sink must not log or call SetSink itself, because the mutex is
    // not recursive.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    WriteToStderr(level, message);
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Exception(std::string_view message) {
    Write(LogLevel::Exception, message);
}
void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace eng
