#pragma once
// Where the outstanding request of an RpcService stands: NoRequest ->
// Queueing (audits collecting) -> Sending -> Sent -> Responded.

#include <cstdint>

namespace runmat {

enum class RpcRequestStatus : std::int32_t {
    NoRequest = 0,
    Queueing = 1,
    Sending = 2,
    Sent = 3,
    Responded = 4,
};

}  // namespace runmat
