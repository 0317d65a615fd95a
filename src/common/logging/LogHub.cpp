/*
 * Passes each log call on to every logger in a shared, immutable list. Init, Destroy and
 * ResetToDefault replace the whole list under a mutex, while log calls take a snapshot of it and
 * run the loggers with the mutex released. Until Init supplies loggers, messages go to a
 * ConsoleLogger. The error-code helpers at the end are pure functions and touch none of this
 * state.
 */
#include "common/logging/LogHub.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "common/logging/ConsoleLogger.h"
#include "common/logging/LogLine.h"

namespace runmat {
namespace {

using SharedList = std::shared_ptr<const LogHub::LoggerList>;

SharedList DefaultList() {
    return std::make_shared<const LogHub::LoggerList>(
        LogHub::LoggerList{std::make_shared<ConsoleLogger>()});
}

struct HubState {
    std::mutex mutex;
    SharedList loggers = DefaultList();
    std::atomic<bool> initialised = false;
};

// Built on first use, so logging from another file's static initialiser already finds the default
// list.
HubState& State() {
    static HubState state;
    return state;
}

// Only the pointer is copied under the lock. A logger may therefore log again or replace the list
// without deadlock, and a replaced list lives until its last snapshot is gone.
SharedList Snapshot() {
    HubState& state = State();
    std::lock_guard lock(state.mutex);
    return state.loggers;
}

// Handing the old list back lets it be released after the lock, so logger destructors do not run
// while the mutex is held.
SharedList Swap(SharedList next) {
    HubState& state = State();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.loggers, std::move(next));
}

// Calls fn on every logger of one snapshot; a throwing logger does not keep
// the message from the others, and its error reaches the caller afterwards.
template <typename Fn>
void ForEach(const SharedList& list, Fn&& fn) {
    std::exception_ptr firstError;
    for (const auto& logger : *list) {
        try {
            fn(*logger);
        } catch (...) {
            // Only the first error is kept; later ones are dropped.
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

template <typename Fn>
void ForEach(Fn&& fn) {
    ForEach(Snapshot(), std::forward<Fn>(fn));
}

std::uint32_t Magnitude(std::int32_t value) {
    // The most negative hash has no positive int; as unsigned it is 2^31.
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

}  // namespace

LogHub::LoggerList LogHub::Loggers() {
    return *Snapshot();
}

bool LogHub::Initialised() {
    return State().initialised.load();
}

void LogHub::Init(LoggerList loggers) {
    // Null entries would be dereferenced in ForEach. If none but nulls were given, the current
    // loggers and the flag stay as they are.
    std::erase(loggers, nullptr);
    if (loggers.empty()) return;
    State().initialised = true;
    auto list = std::make_shared<const LoggerList>(std::move(loggers));
    Swap(list);
    // Uses the list just installed, not a new snapshot, so a concurrent swap cannot change which
    // loggers get Init. They are already in place if one of them throws.
    ForEach(list, [](Loggable& logger) { logger.Init(); });
}

void LogHub::Destroy() {
    State().initialised = false;
    // The empty list goes in first, so later messages reach no logger until Init or
    // ResetToDefault.
    const SharedList old = Swap(std::make_shared<const LoggerList>());
    ForEach(old, [](Loggable& logger) { logger.Destroy(); });
}

void LogHub::ResetToDefault() {
    State().initialised = false;
    // The replaced loggers are only released; their Destroy is not called here.
    Swap(DefaultList());
}

void LogHub::Log(LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.Log(objects); });
}

void LogHub::Debug(LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.Debug(objects); });
}

void LogHub::Info(LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.Info(objects); });
}

void LogHub::Warn(LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.Warn(objects); });
}

void LogHub::Error(std::int32_t errorCode, LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.Error(errorCode, objects); });
}

void LogHub::LogCh(std::string_view channel, LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.LogCh(channel, objects); });
}

void LogHub::DebugCh(std::string_view channel, LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.DebugCh(channel, objects); });
}

void LogHub::InfoCh(std::string_view channel, LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.InfoCh(channel, objects); });
}

void LogHub::WarnCh(std::string_view channel, LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.WarnCh(channel, objects); });
}

void LogHub::ErrorCh(std::string_view channel, std::int32_t errorCode, LogObjects objects) {
    ForEach([&](Loggable& logger) { logger.ErrorCh(channel, errorCode, objects); });
}

void LogHub::DebugNetwork(std::string_view msg) {
    const std::string text = "Network Debug: " + std::string(msg);
    Debug(text);
}

std::string LogHub::GetStringOf(LogObjects objects) {
    return LogLine::GetStringOf(objects);
}

std::int32_t LogHub::StringHash(std::string_view text) {
    // This is 32-bit FNV-1a. Unsigned arithmetic wraps as the hash needs, and unsigned char keeps
    // bytes above 127 from being sign-extended.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::int32_t LogHub::CreateErrorHash(std::optional<std::string_view> logString) {
    constexpr std::int32_t kBase = 900000000;
    if (!logString) return kBase;
    const std::string_view text = *logString;
    // Texts longer than ten bytes that share their first ten also share these three digits;
    // shorter ones get 0.
    const std::uint32_t head =
        text.size() > 10 ? Magnitude(StringHash(text.substr(0, 10))) % 1000 : 0;
    const std::uint32_t whole = Magnitude(StringHash(text)) % 100000;
    // With head 123 and whole 45 the code is 912300045. The largest possible is 999999999, which
    // fits an int32; different texts can still collide.
    return kBase + static_cast<std::int32_t>(head * 100000 + whole);
}

}  // namespace runmat
