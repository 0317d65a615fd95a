/*
 * Resolves a host name synchronously; the local io_context is never run, because the blocking
 * resolve needs no event loop.
 */
#include "net/transport/NetUtils.h"

#include <stdexcept>

#include <asio/io_context.hpp>

namespace runmat {

asio::ip::udp::endpoint NetUtils::GetIPEndPointFromHostName(const std::string& hostName,
                                                            std::int32_t port) {
    asio::io_context io;
    asio::ip::udp::resolver resolver(io);
    const auto results = resolver.resolve(hostName, std::to_string(port));
    if (results.empty()) {
        throw std::invalid_argument("Unable to retrieve address from specified host name.");
    }
    // Only the first result counts, in the resolver's order, so the address may be IPv4 or IPv6.
    return asio::ip::udp::endpoint(results.begin()->endpoint().address(),
                                   static_cast<asio::ip::port_type>(port));
}

}  // namespace runmat
