#pragma once
// A ConnectionListener for tests: records every report in arrival order,
// from whichever thread it comes, and lets the test wait for a report.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "net/transport/ConnectionListener.h"

namespace runmat::test {

class RecordingListener : public ConnectionListener {
  public:
    struct Event {
        std::string kind;  // "connected", "disconnected", "failure", "send-error", ...
        Payload payload;
        std::string detail;  // the failure name or the error message
    };

    void OnConnectingFailure(ConnectingFailure failure) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnSendError(const Payload& payload, const NetworkError& e) override;
    void OnReceived(const Payload& payload) override;
    void OnReceiveError(const NetworkError& e) override;

    std::vector<Event> Events() const;
    std::vector<Payload> Received() const;
    std::size_t Count(const std::string& kind) const;
    // Waits until `count` events of `kind` have been recorded.
    bool WaitFor(const std::string& kind, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

  private:
    void Record(Event event);

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

}  // namespace runmat::test
