/*
 * Turns each connection callback into a tagged event appended to one list, so a test can check
 * afterwards what happened and in which order. The callbacks all go through Record, which takes
 * the mutex and wakes waiting tests. The readers and WaitFor take the same mutex, so a report may
 * arrive on another thread while the test looks.
 */
#include "support/net/RecordingListener.h"

#include <algorithm>

namespace runmat::test {

void RecordingListener::Record(Event event) {
    std::lock_guard guard(lock_);
    events_.push_back(std::move(event));
    changed_.notify_all();
}

void RecordingListener::OnConnectingFailure(ConnectingFailure failure) {
    Record({"failure", {}, ConnectingFailureName(failure)});
}

void RecordingListener::OnConnected() {
    Record({"connected", {}, {}});
}

void RecordingListener::OnDisconnected() {
    Record({"disconnected", {}, {}});
}

void RecordingListener::OnSendError(const Payload& payload, const NetworkError& e) {
    Record({"send-error", payload, e.Message()});
}

void RecordingListener::OnReceived(const Payload& payload) {
    Record({"received", payload, {}});
}

void RecordingListener::OnReceiveError(const NetworkError& e) {
    Record({"receive-error", {}, e.Message()});
}

std::vector<RecordingListener::Event> RecordingListener::Events() const {
    std::lock_guard guard(lock_);
    return events_;
}

// Filters under the lock and returns copies in arrival order, so the result stays valid while
// further events come in.
std::vector<Payload> RecordingListener::Received() const {
    std::lock_guard guard(lock_);
    std::vector<Payload> received;
    for (const Event& event : events_) {
        if (event.kind == "received") received.push_back(event.payload);
    }
    return received;
}

std::size_t RecordingListener::Count(const std::string& kind) const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(), [&](const Event& event) { return event.kind == kind; }));
}

bool RecordingListener::WaitFor(const std::string& kind, std::size_t count,
                                std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    // The predicate counts over the whole list, so events recorded before the call count too:
    // after one "connected", waiting for the next one needs a count of 2. Returns false when the
    // timeout passes first.
    return changed_.wait_for(guard, timeout, [&] {
        return static_cast<std::size_t>(
                   std::count_if(events_.begin(), events_.end(),
                                 [&](const Event& event) { return event.kind == kind; })) >= count;
    });
}

}  // namespace runmat::test
