#pragma once
// Builds the TLS client context of a connection: TLS 1.2 or newer, the
// server's certificate chain verified against the system trust store (plus
// an optional CA file) and its name checked against the host we dialled.

#include <memory>
#include <string>

#include <asio/ssl/context.hpp>

namespace runmat {

class TlsClientContext {
  public:
    // Throws std::system_error when the trust store or `caFile` cannot be read.
    static std::shared_ptr<asio::ssl::context> Create(const std::string& caFile);
};

}  // namespace runmat
