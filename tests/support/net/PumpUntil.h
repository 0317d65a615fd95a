#pragma once
// Drives a service's Pump the way a frame loop would while the test waits
// for something the network has to deliver. The short pause between pumps
// gives the I/O threads the CPU; the time-out bounds a failing test.

#include <chrono>
#include <functional>
#include <thread>

namespace runmat::test {

inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace runmat::test
