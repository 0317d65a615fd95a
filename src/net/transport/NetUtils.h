#pragma once
// Name resolution helper: turns a host name and port into one endpoint.
// Blocks while resolving; call it from a background thread or at set-up.

#include <cstdint>
#include <string>

#include <asio/ip/udp.hpp>

namespace runmat {

class NetUtils {
  public:
    // The first address `hostName` resolves to, with `port`. Throws
    // std::invalid_argument when the name resolves to no address and
    // std::system_error when resolution itself fails.
    static asio::ip::udp::endpoint GetIPEndPointFromHostName(const std::string& hostName,
                                                             std::int32_t port);
};

}  // namespace runmat
