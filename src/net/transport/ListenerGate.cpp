/*
 * Passes each report of a connection to the target through Forward, which counts the calls in
 * progress so that Detach can wait for them. The lock guards the target and the count but is
 * released during the call itself, so a handler may take its time or call Detach.
 */
#include "net/transport/ListenerGate.h"

namespace runmat {

namespace {
// How many forwarded calls the current thread is inside, across all gates.
thread_local int forwardingDepth = 0;
}  // namespace

template <typename Call>
void ListenerGate::Forward(Call&& call) {
    // Reading the target and raising the count under one lock leaves Detach two cases: it cleared
    // the target first and the report is dropped, or it sees the count and waits.
    ConnectionListener* target = nullptr;
    {
        std::lock_guard guard(lock_);
        if (target_ == nullptr) return;
        target = target_;
        ++active_;
    }
    // Leaving happens in a destructor, so a handler that throws still lowers the count; otherwise
    // Detach would wait forever.
    struct Leave {
        ListenerGate& gate;
        ~Leave() {
            --forwardingDepth;
            std::lock_guard guard(gate.lock_);
            if (--gate.active_ == 0) gate.idle_.notify_all();
        }
    } leave{*this};
    ++forwardingDepth;
    call(*target);
}

void ListenerGate::Detach() {
    std::unique_lock guard(lock_);
    target_ = nullptr;
    // A handler detaching its own gate would wait for itself, since its call keeps active_ at 1 or
    // more until it returns.
    if (forwardingDepth > 0) return;
    idle_.wait(guard, [this] { return active_ == 0; });
}

void ListenerGate::OnConnectingFailure(ConnectingFailure failure) {
    Forward([&](ConnectionListener& target) { target.OnConnectingFailure(failure); });
}

void ListenerGate::OnConnected() {
    Forward([](ConnectionListener& target) { target.OnConnected(); });
}

void ListenerGate::OnDisconnected() {
    Forward([](ConnectionListener& target) { target.OnDisconnected(); });
}

void ListenerGate::OnSendError(const Payload& payload, const NetworkError& e) {
    Forward([&](ConnectionListener& target) { target.OnSendError(payload, e); });
}

void ListenerGate::OnReceived(const Payload& payload) {
    Forward([&](ConnectionListener& target) { target.OnReceived(payload); });
}

void ListenerGate::OnReceiveError(const NetworkError& e) {
    Forward([&](ConnectionListener& target) { target.OnReceiveError(e); });
}

}  // namespace runmat
