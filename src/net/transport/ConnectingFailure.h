#pragma once
// Why a connection could not be established, as reported to
// ConnectionListener::OnConnectingFailure. ConnectingFailureName gives the
// enumerator's own name for tools and logs.

#include <cstdint>

namespace runmat {

enum class ConnectingFailure : std::int32_t {
    TimeOut = 0,
    InvalidConnectionState = 1,
    SSLFailed = 2,
    Error = 3,
};

inline const char* ConnectingFailureName(ConnectingFailure failure) {
    switch (failure) {
        case ConnectingFailure::TimeOut:
            return "TimeOut";
        case ConnectingFailure::InvalidConnectionState:
            return "InvalidConnectionState";
        case ConnectingFailure::SSLFailed:
            return "SSLFailed";
        case ConnectingFailure::Error:
            return "Error";
    }
    return "Unknown";
}

}  // namespace runmat
